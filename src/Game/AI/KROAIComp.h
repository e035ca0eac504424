#pragma once
// AIComp: the computer opponent. It sits on the computer-controlled fighter's object in place of an InputComp
// and never looks at keys. Whenever its fighter may act, the fighter asks the opponent to report itself; the
// report (StateInfoEvent, keyed by the opponent's object) arrives here, is classified into a move id, and the
// component rolls whether to defend, decides on an attack or an approach, and sends the chosen action name
// as a ChangeStateEvent keyed by itself, which its fighter treats like player input.
//
// Every choice is a roll against a percentage from the tables; the character subclasses fill the tables
// (KROCharacterAIComps.h) from the difficulty in the settings key "AI". Rolls come from the game's random
// service and lie in 0..100. The think pause runs on a real-time stopwatch, untouched by the time scale.
//
// Outside control: mbInactive (the match flow, its pause menu, the AI toggle button, the spawner) silences
// the component; RequestIdle stops its fighter. Ctrl+M makes it passive for the rest of its life (a
// developer's switch): it then only defends and idles.
//
// Block: the LogicComp keys and six reaches, each read when present: "Kick_Dis" (move 4), "Horizontal_Dis"
// (0), "Vertical_Dis" (1), "Special1_Dis" (2), "Special2_Dis" (3), "DashOpposite_Dis" (10); the character
// subclasses overwrite them at OnCreate. Main thread only.
#include "Engine/Logic/KROLogicComp.h"
#include "Engine/Platform/KROFRC.h"

#include <map>
#include <string>

namespace KRO
{

class Fighter;
class GameObject;
class StateInfoEvent;
class TransformComp;

// Move ids: the opponent's classified moves and the component's own choices.
namespace AIMove
{
constexpr int kHorizontal = 0;
constexpr int kVertical = 1;
constexpr int kSpecial1 = 2;
constexpr int kSpecial2 = 3;
constexpr int kKick = 4;
constexpr int kBlock = 5;
constexpr int kIdle = 6;
constexpr int kWalkToward = 7;
constexpr int kWalkAway = 8; // never chosen
constexpr int kDashToward = 9;
constexpr int kDashAway = 10;
constexpr int kJump = 11; // never chosen
constexpr int kBullet = 12;
constexpr int kAirAttack = 13;
constexpr int kNone = 99;
} // namespace AIMove

class AIComp : public LogicComp
{
    KRO_RTTI(AIComp, LogicComp)
  public:
    AIComp() = default;
    ~AIComp() override;

    void FromJson(const json& j) override;
    void ToJson(json& j) const override;
    // The move table, the starting choices, SetupCharacter, then the difficulty of the setting "AI" (0..3;
    // any other value or none changes nothing here).
    void OnCreate() override;
    // Own transform and fighter; the opponent's fighter by the swapped tag, and the subscription to its
    // reports. No opponent object: no subscription, so the component never acts. Safe to run twice.
    void LateInitialize() override;
    // Removes the subscription from the opponent's object.
    void OnDestroy() override;
    // The own hit marker, the facing-dependent names of moves 7-10, and Ctrl+M.
    void Update() override;
    // "Current Movement:  %s " with the opponent's move (KROAICompEdit.cpp); always false.
    bool Edit() override;

    // The character's reaches and target distances (and its default tables); nothing here.
    virtual void SetupCharacter() {}
    // The chance and reaction tables, attacks before special and think pause of one difficulty; nothing here.
    virtual void SetDifficulty0() {}
    virtual void SetDifficulty1() {}
    virtual void SetDifficulty2() {}
    virtual void SetDifficulty3() {}
    // A defence against the opponent's move stands (chosen now or earlier).
    virtual bool TryDefend();
    // An attack or an approach to one was chosen.
    virtual bool ChooseAttack();
    // A walk or dash toward the opponent was chosen while farther than the target distance.
    virtual bool Approach();
    // The chance table holds `move` and the roll lies below its percentage.
    virtual bool Chance(float roll, int move);
    // The attack decision and the think pause.
    virtual void Think();

    // The handler of the opponent's reports (see the cpp for the steps).
    bool OnStateInfoEvent(StateInfoEvent* event);

    // Calls SetDifficulty0..3 for "AI" = 0..3 in the settings; true when it did.
    bool ApplyDifficultySetting();
    // A roll: 0 to 100, both included.
    static float Roll();

    // Values read from a table: 0 for a key it lacks (the table is left as it is).
    float Reach(int move) const;
    float Reaction(int move) const;

    bool mbApproaching = false;
    bool mbActed = false;
    bool mbSubscribed = false;
    bool mbPausing = false;
    bool mbDefended = false;
    bool mbReactionRolled = false;
    bool mbPassive = false;
    bool mbInactive = false; // every report is ignored while set
    int mChosenMove = AIMove::kIdle;
    int mOwnHitMarker = 30;
    unsigned mAttackCount = 0;
    unsigned mAttacksBeforeSpecial = 0;
    Stopwatch mThinkStopwatch; // real time since the last think pause ended
    float mThinkPause = 3.0f;
    float mDistance = 0.0f;
    float mTargetDistance = 0.0f;
    float mDefaultTargetDistance = 0.0f;
    int mOpponentMove = 0;
    int mLastAttack = AIMove::kNone;
    int mQueuedMove = AIMove::kNone;
    Fighter* mOwnFighter = nullptr;
    Fighter* mOpponent = nullptr;
    TransformComp* mOwnTransform = nullptr;
    std::map<int, float> mChances;
    std::map<int, float> mReaches;
    std::map<int, std::string> mMoves;
    std::map<int, float> mReactions;

  private:
    void FillMoveTable();
    void ResetDefence();
    int Classify(const std::string& stateName) const;
    void Send(int move);
    void Unsubscribe();

    GameObject* mSubscribedUnder = nullptr;
};

// Sends "Idle" as a ChangeStateEvent keyed by `listener` (the computer opponent's component): the match flow
// stops the computer's fighter with it.
void RequestIdle(IBase* listener);

} // namespace KRO
