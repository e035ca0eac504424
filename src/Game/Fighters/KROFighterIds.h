#pragma once
// Action ids: the id each action state sets on entering (Fighter::mActionId), the key of a character's sound
// table and of its hit table. "Win" leaves the id as it was.
namespace KRO::ActionId
{

constexpr int kIdle = 0;
constexpr int kIdleBreak = 1;
constexpr int kJumpPrep = 2;
constexpr int kJumpUp = 3;
constexpr int kJumpApex = 4;
constexpr int kJumpDown = 5;
constexpr int kJumpLanding = 6;
constexpr int kWalkF = 7;
constexpr int kWalkB = 8;
constexpr int kDashF = 10;
constexpr int kDashB = 13;
constexpr int kAirAttack = 15;
constexpr int kKick = 17;
constexpr int kVertical = 20;
constexpr int kHorizontal = 23;
constexpr int kSpecial1 = 25;
constexpr int kSpecial2 = 26;
constexpr int kBlock = 27; // Block and StandUp
constexpr int kFallDown = 28;
constexpr int kGetHitLow = 29;
constexpr int kGetHitHigh = 30;
constexpr int kStunned = 31;

} // namespace KRO::ActionId

namespace KRO::CharacterId
{

constexpr int kYokai = 0;
constexpr int kMoth = 1;
constexpr int kCat = 2;
constexpr int kMafia = 3;

} // namespace KRO::CharacterId
