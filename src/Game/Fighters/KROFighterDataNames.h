#pragma once
// Every name a fighter finds in the data: its archetype, skeleton, the animations it plays or reads a length
// from, the events its states wait for, its skins, sounds and projectiles. One table, read by the data's own
// checks and open to the fighter code, so a renamed animation or sound shows up as a failing check and not as
// a silent, frozen or invisible fighter.
#include <string_view>
#include <utility>
#include <vector>

namespace KRO::FighterData
{

struct EventAt
{
    std::string_view animation;
    std::string_view event;
};

// Where a state puts its attack box (local units of the fighter), for the pictures and reach checks.
struct AttackBox
{
    std::string_view animation; // the animation that state plays
    float x, y, width, height;
};

struct Character
{
    std::string_view type;                     // the fighter component ("_type")
    std::string_view archetype;                // in data/Archetypes
    std::string_view skeleton;                 // skeleton descriptor in data/Atlas
    std::vector<std::string_view> played;      // animations the states start
    std::vector<std::string_view> durations;   // animations whose lengths the states read
    std::vector<std::string_view> attacks;     // carry "prep", "recovery" and "fin" (before the end)
    std::vector<std::string_view> hits;        // carry "hit"; no other animation does
    std::vector<EventAt> events;               // further events the code reacts to
    std::vector<std::string_view> sounds;      // file names of the sound table and the extra sounds
    std::vector<std::string_view> projectiles; // archetypes the fighter spawns
    std::vector<AttackBox> boxes;
    std::vector<std::pair<std::string_view, std::string_view>> mixes; // cross-fades the fighter registers
};

inline constexpr std::string_view kSkins[] = {"NEUTRAL", "CORRUPTED"};
inline constexpr std::string_view kEffectsSkeleton = "VFX.spinedata";
// The effect records of data/VFXEvents.json, by the combat event that spawns them.
inline constexpr std::string_view kEffectEvents[] = {"Impact", "Fall", "FootStep", "BlockAttack", "Stunned", "CatBomb"};
// Animations the projectiles play on a hit, by name.
inline constexpr std::string_view kProjectileHitAnimations[] = {"cat minibomb floor", "cat yarn bomb"};

inline const std::vector<Character>& Characters()
{
    static const std::vector<Character> table = {
        {"Yokai",
         "Yokai.arch",
         "yokai skeleton.spinedata",
         {"Idle",
          "Idle_Break",
          "Move_F",
          "Move_B",
          "Block",
          "Atk_fast",
          "Atk_horizontal",
          "Atk_vertical",
          "Atk_special",
          "Atk_special 2",
          "dash forward",
          "dash backward",
          "Jump_1prep",
          "Jump_2up",
          "Jump_3apex",
          "Jump_4down",
          "Jump_5recuperation",
          "Hit_low",
          "Hit_high",
          "Stun",
          "Fall",
          "StandUp"},
         {"Idle_Break", "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special", "Atk_special 2", "Hit_high",
          "Hit_low", "Stun", "Fall", "StandUp"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special", "Atk_special 2"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special", "Atk_special 2"},
         {{"Move_F", "footstep"}, {"Move_B", "footstep"}},
         {"JUMP_START_YOKAI.wav", "JUMP_END_YOKAI.wav", "YOKAI_WALK 1.wav", "YOKAI_WALK 4.wav", "DASH_F_YOKAI.wav",
          "DASH_B_YOKAI.wav", "YOKAI_PUNCH_1.wav", "YOKAI_PUNCH_2.wav", "YOKAI_SPECIAL_ATTACK 1.1.wav",
          "BLOCK_YOKAI.wav", "YOKAI_GROUND_IMPACT_FALL_DOWN.wav", "GETTING_HIT_LOW_YOKAI.wav",
          "GETTING_HIT_HIGH_YOKAI.wav", "MOTH BLOCK.wav"},
         {},
         {{"Atk_fast", -800, 500, 500, 500},
          {"Atk_horizontal", -1100, 1000, 800, 500},
          {"Atk_vertical", -800, 500, 400, 3000},
          {"Atk_special", 0, 300, 1700, 1100},
          {"Atk_special 2", -400, 100, 2400, 500}},
         {{"Idle", "Block"},
          {"Idle", "Idle_Break"},
          {"Idle_Break", "Idle"},
          {"Move_B", "Idle"},
          {"Move_F", "Idle"},
          {"Move_B", "dash backward"},
          {"Move_F", "dash forward"},
          {"Block", "Idle"},
          {"Fall", "Idle"},
          {"StandUp", "Idle"},
          {"Jump_2up", "Idle"}}},
        {"Moth",
         "Moth.arch",
         "moth skeleton.spinedata",
         {"Idle",     "Idle_break",     "Move_F",       "Move_B",       "Block_2idle",  "Block_Idle",
          "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2", "Dash_F",
          "Dash_B",   "Jump_1prep",     "Jump_2up",     "Jump_3apex",   "Jump_4down",   "Jump_5recuperation",
          "Hit_low",  "Hit_high",       "Stun_1start",  "Fall",         "StandUp"},
         {"Idle_break", "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2", "Hit_high",
          "Hit_low", "Dash_F", "Dash_B", "Stun_2idle", "Fall", "StandUp"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special2"},
         {{"Move_F", "footstep"}, {"Move_B", "footstep"}},
         {"JUMP_START_YOKAI.wav", "JUMP_END_YOKAI.wav", "MOTH WALK STEP 1.wav", "MOTH WALK STEP 3.wav",
          "DASH_F_YOKAI.wav", "DASH_B_YOKAI.wav", "MOTH SWORD VERTICAL.wav", "MOTH SPECIAL 2 MISS.wav",
          "MOTH SWORD HORIZONTAL.wav", "MOTH SWORD SPECIAL 1.wav", "MOTH SWORD SPECIAL 2.wav", "BLOCK_YOKAI.wav",
          "YOKAI_GROUND_IMPACT_FALL_DOWN.wav", "GET_HIT_LOW_MOTH.wav", "GET_HIT_MOTH.wav", "MOTH BLOCK.wav",
          "MOTH SWORD GROUND.wav"},
         {"MothBullet"},
         {{"Atk_fast", -800, 500, 700, 700},
          {"Atk_horizontal", -1200, 500, 1000, 700},
          {"Atk_vertical", -800, 300, 1000, 500},
          {"Atk_special2", -400, 100, 1000, 1000}},
         {{"Idle", "Block_2idle"},
          {"Idle", "Idle_break"},
          {"Idle_break", "Idle"},
          {"Move_B", "Idle"},
          {"Move_F", "Idle"},
          {"Move_B", "Dash_B"},
          {"Move_F", "Dash_F"},
          {"Block_2idle", "Idle"},
          {"Fall", "Idle"},
          {"Fall", "StandUp"},
          {"StandUp", "Idle"}}},
        {"Cat",
         "CatKeeper.arch",
         "cat skeleton.spinedata",
         {"Idle",
          "Idle_break",
          "Move_F",
          "Move_B",
          "Block_1start",
          "Block_2idle",
          "Atk_fast",
          "Atk_horizontal",
          "Atk_vertical",
          "Atk_special1",
          "Atk_special2",
          "Dash_F",
          "Dash_B",
          "Dash_A",
          "Jump_1prep",
          "Jump_2up",
          "Jump_3apex",
          "Jump_4down",
          "Jump_5recuperation",
          "Hit_low",
          "Hit_high",
          "Stun_1start",
          "Stun_2idle",
          "Stun_3finish",
          "Fall",
          "StandUp"},
         {"Idle_break", "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2", "Hit_high",
          "Hit_low", "Dash_F", "Dash_B", "Stun_1start", "Stun_2idle", "Fall", "StandUp"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1"},
         {{"Move_F", "footstep"},
          {"Move_B", "footstep"},
          {"Atk_special2", "CatFX_minibomb"},
          {"Atk_special1", "CatFX_yarnbomb"}},
         {"CAT JUMP UP.wav", "CAT JUMP END.wav", "CAT_WALK_F.mp3", "CAT_WALK_B.mp3", "DASH F CAT.wav", "DASH B CAT.wav",
          "CAT VERTICAL.wav", "CAT FAST ATTACK.wav", "CAT HORIZONTAL.wav", "CAT SPECIAL 1.wav",
          "MOTH SWORD SPECIAL 2.wav", "BLOCK CAT.wav", "YOKAI_GROUND_IMPACT_FALL_DOWN.wav", "GETTING_HIT_LOW_YOKAI.wav",
          "GETTING_HIT_HIGH_YOKAI.wav", "CATBOMB.wav"},
         {"CatInvisibleBullet", "CatBomb"},
         {{"Atk_fast", -1000, 500, 500, 500},
          {"Atk_vertical", -400, 300, 400, 500},
          {"Atk_special1", 0, 100, 1800, 2200}},
         {{"Idle", "Block_2idle"},
          {"Idle", "Idle_break"},
          {"Idle_break", "Idle"},
          {"Move_B", "Idle"},
          {"Move_F", "Idle"},
          {"Move_B", "Dash_B"},
          {"Move_F", "Dash_F"},
          {"Block_2idle", "Idle"},
          {"Fall", "Idle"},
          {"Fall", "StandUp"}}},
        {"Mafia",
         "Mafia.arch",
         "mafia skeleton.spinedata",
         {"Idle",     "Idle_break",     "Move_F",       "Move_B",       "Block1_start", "Block2_idle",
          "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2", "Dash_F",
          "Dash_B",   "Jump_1prep",     "Jump_2up",     "Jump_3apex",   "Jump_4down",   "Jump_5recuperation",
          "Hit_low",  "Hit_high",       "Stun_1start",  "Stun_2start",  "Stun_3finish", "Fall",
          "StandUp"},
         {"Idle_break", "Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2", "Hit_high",
          "Hit_low", "Dash_F", "Stun_1start", "Stun_2idle", "Fall", "StandUp"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2"},
         {"Atk_fast", "Atk_horizontal", "Atk_vertical", "Atk_special1", "Atk_special2"},
         {{"Move_F", "footstep"}, {"Move_B", "footstep"}, {"Atk_horizontal", "MafiaFX_Rock"}},
         {"JUMP_START_YOKAI.wav", "MAFIA BOOS JUMP.wav", "MAFIA BOOS WALK BACK.wav", "MAFIA BOOS WALK F.wav",
          "MAFIA BOOS DASH.wav", "MAFIA BOOS DASH B.wav", "MAFIA BOOS SPECIAL ATTACK 2.wav",
          "MAFIA BOOS FAST ATTACK.mp3", "MAFIA BOOS VERTICAL ATTACK.wav", "MAFIA BOOS HORIZONTAL ATTACK.mp3",
          "MAFIA BOOS SPECIAL ATTACK 1.wav", "MAFIA BOOS BLOCK.wav", "MAFIA BOOS FALL.wav", "MAFIA BOOS HIT LOW.wav",
          "MAFIA BOOS HIT HIGH.wav", "MOTH BLOCK.wav", "MOTH SWORD GROUND.wav"},
         {"MafiaRock"},
         {{"Atk_fast", -1000, 500, 1000, 500},
          {"Atk_vertical", -1000, 800, 1000, 1200},
          {"Atk_special1", -1000, 500, 1000, 1300},
          {"Atk_special2", -1000, 500, 1000, 2000}},
         {{"Idle", "Block2_idle"},
          {"Idle", "Idle_break"},
          {"Idle_break", "Idle"},
          {"Move_B", "Idle"},
          {"Move_F", "Idle"},
          {"Move_B", "Dash_B"},
          {"Move_F", "Dash_F"},
          {"Block2_idle", "Idle"},
          {"StandUp", "Idle"}}},
    };
    return table;
}

} // namespace KRO::FighterData
