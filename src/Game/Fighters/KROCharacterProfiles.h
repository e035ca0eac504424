#pragma once
// The four characters as data: everything in which the Yokai, the Moth, the Cat and the Mafia differ and that
// is a name or a number (files, sounds, cross-fades, durations, playback speeds, the hit table, what each
// action state plays, where it puts its attack box and how it lunges). The character classes
// (KROCharacter.h and the four characters) run these tables; what a table cannot say (the Moth's dash and
// slash, the Yokai's cancel window, the projectiles thrown from a state) stays in the classes.
//
// This header is plain data with no engine types, so the data's own checks (KROFighterDataNames.h) read the
// very names the fighters use.
#include <cstring>
#include <vector>

namespace KRO::Characters
{

struct Sound
{
    int mActionId;
    const char* mFile;
};

struct Mix
{
    const char* mFrom;
    const char* mTo;
    float mSeconds;
};

// mStateDurations[mKey] := length of mAnimation (when named) + length of mPlus (when named) + mSeconds.
struct Duration
{
    const char* mKey;
    const char* mAnimation;
    const char* mPlus;
    float mSeconds;
};

// The HitEvent the "hit" event sends at an action id.
struct Hit
{
    int mActionId;
    int mKind;
    int mDamage;
    const char* mReaction;
};

// What an action state adds to its common body. Animations are started on entering, after the common entry:
// mAnimation when the fighter faces right (+1), mAnimationLeft (when named) when it faces left. The jump
// phases skip theirs once an air attack has played. mHold is the animation the state turns to later (the
// guard's hold, the stun's middle phase), mFinish the stun's last phase.
struct StateLook
{
    const char* mState;
    const char* mAnimation = nullptr;
    const char* mAnimationLeft = nullptr;
    bool mbLoop = false;
    bool mbBox = false; // the attack box's local place and size on entering
    float mBoxX = 0.0f, mBoxY = 0.0f, mBoxWidth = 0.0f, mBoxHeight = 0.0f;
    float mLungeUntil = 0.0f; // while the time in state is below it, local x += facing x mLungeSpeed x dt
    float mLungeSpeed = 0.0f;
    int mRepeatSound = -1;             // the table sound of this action id once more on entering
    const char* mExtraSound = nullptr; // a further sound file on entering
    const char* mHold = nullptr;
    bool mbHoldLoop = false;
    const char* mFinish = nullptr;
};

// A projectile thrown on a Spine event, only at one action id.
struct EventProjectile
{
    const char* mEvent;
    int mActionId;
    const char* mState; // the state of that action id, whose animation carries the event
    const char* mArchetype;
    float mX, mY, mZ;
};

struct Profile
{
    const char* mType; // the component's type name
    int mCharacterId;
    const char* mSkeleton; // resource of the SkeletonAnimComp
    const char* mShader;   // program of the SkeletonRenderable
    const char* mAIComp;   // the computer opponent's component, found by its exact type
    std::vector<Sound> mSounds;
    std::vector<const char*> mOtherSounds; // files played beside the table (by a state or a common event)
    std::vector<Mix> mMixes;
    std::vector<Duration> mDurations;
    std::vector<Hit> mHits;     // besides the jump phases
    Hit mJumpHit;               // every jump phase 2..6 (mActionId unused)
    float mJumpBoxX, mJumpBoxY; // the 800 x 800 box placed before a jump phase's hit
    // mTimeScale (also the skeleton's playback speed), Vertical, Kick, Horizontal, Special1, Special2, Dash,
    // Walk.
    float mSpeeds[8];
    float mObjectScale;      // the object's local scale set before the Fighter LateInitialize; 0 leaves it
    bool mbOwnBodyBoxSize;   // true: body box 1000 x 1000; false: the Fighter's default body box scale
    bool mbClearsPlayer2;    // OnCreate clears mbIsPlayer1 on an object tagged "Player2"
    bool mbStartsIdleItself; // LateInitialize resets to the setup pose and starts "Idle"
    float mIdleBreakDelay;   // written by the Idle entry after the common random delay; 0 keeps that
    float mDashSpeed;        // 0 keeps the Fighter's
    std::vector<EventProjectile> mEventProjectiles;
    std::vector<const char*> mProjectiles; // every projectile archetype it throws
    std::vector<StateLook> mLooks;

    const StateLook* Look(const char* state) const
    {
        for (const StateLook& look : mLooks)
            if (std::strcmp(look.mState, state) == 0)
                return &look;
        return nullptr;
    }
    // The row for an action id (the jump row for 2..6), or null when that id sends no hit.
    const Hit* FindHit(int actionId) const
    {
        if (actionId >= 2 && actionId <= 6)
            return &mJumpHit;
        for (const Hit& hit : mHits)
            if (hit.mActionId == actionId)
                return &hit;
        return nullptr;
    }
};

namespace Detail
{

// A state that plays one animation whichever way the fighter faces.
inline StateLook Plays(const char* state, const char* animation, bool loop)
{
    StateLook look;
    look.mState = state;
    look.mAnimation = animation;
    look.mbLoop = loop;
    return look;
}

// A state that plays `right` facing right and `left` facing left.
inline StateLook Faces(const char* state, const char* right, const char* left, bool loop)
{
    StateLook look = Plays(state, right, loop);
    look.mAnimationLeft = left;
    return look;
}

inline StateLook Boxed(StateLook look, float x, float y, float width, float height)
{
    look.mbBox = true;
    look.mBoxX = x;
    look.mBoxY = y;
    look.mBoxWidth = width;
    look.mBoxHeight = height;
    return look;
}

inline StateLook Lunges(StateLook look, float until, float speed)
{
    look.mLungeUntil = until;
    look.mLungeSpeed = speed;
    return look;
}

inline StateLook Sounds(StateLook look, int repeat, const char* extra = nullptr)
{
    look.mRepeatSound = repeat;
    look.mExtraSound = extra;
    return look;
}

inline StateLook Holds(StateLook look, const char* hold, bool loop, const char* finish = nullptr)
{
    look.mHold = hold;
    look.mbHoldLoop = loop;
    look.mFinish = finish;
    return look;
}

// The five jump phases, each played once.
inline void AddJumps(std::vector<StateLook>& looks)
{
    looks.push_back(Plays("JumpPrep", "Jump_1prep", false));
    looks.push_back(Plays("JumpUp", "Jump_2up", false));
    looks.push_back(Plays("JumpApex", "Jump_3apex", false));
    looks.push_back(Plays("JumpDown", "Jump_4down", false));
    looks.push_back(Plays("JumpLanding", "Jump_5recuperation", false));
}

} // namespace Detail

inline const Profile& Yokai()
{
    using namespace Detail;
    static const Profile profile = []
    {
        Profile p;
        p.mType = "Yokai";
        p.mCharacterId = 0;
        p.mSkeleton = "yokai skeleton.spinedata";
        p.mShader = "TextureMap.shader";
        p.mAIComp = "YokaiAIComp";
        // No 26: the second special is silent.
        p.mSounds = {{3, "JUMP_START_YOKAI.wav"},
                     {6, "JUMP_END_YOKAI.wav"},
                     {7, "YOKAI_WALK 1.wav"},
                     {8, "YOKAI_WALK 4.wav"},
                     {10, "DASH_F_YOKAI.wav"},
                     {13, "DASH_B_YOKAI.wav"},
                     {15, "YOKAI_PUNCH_1.wav"},
                     {17, "YOKAI_PUNCH_1.wav"},
                     {20, "YOKAI_PUNCH_2.wav"},
                     {23, "YOKAI_PUNCH_2.wav"},
                     {25, "YOKAI_SPECIAL_ATTACK 1.1.wav"},
                     {27, "BLOCK_YOKAI.wav"},
                     {28, "YOKAI_GROUND_IMPACT_FALL_DOWN.wav"},
                     {29, "GETTING_HIT_LOW_YOKAI.wav"},
                     {30, "GETTING_HIT_HIGH_YOKAI.wav"}};
        p.mMixes = {{"Idle", "Block", 0.1f},          {"Idle", "Idle_Break", 0.1f}, {"Idle_Break", "Idle", 0.1f},
                    {"Move_B", "Idle", 0.1f},         {"Move_F", "Idle", 0.1f},     {"Move_B", "dash backward", 0.1f},
                    {"Move_F", "dash forward", 0.1f}, {"Block", "Idle", 0.15f},     {"Fall", "Idle", 0.25f},
                    {"StandUp", "Idle", 0.2f},        {"Jump_2up", "Idle", 0.1f}};
        p.mDurations = {{"IdleBreak", "Idle_Break", nullptr, 0.0f},
                        {"Kick", "Atk_fast", nullptr, 0.0f},
                        {"Horizontal", "Atk_horizontal", nullptr, 0.0f},
                        {"Vertical", "Atk_vertical", nullptr, 0.0f},
                        {"Special1", "Atk_special", nullptr, 0.0f},
                        {"Special2", "Atk_special 2", nullptr, 0.0f},
                        {"HitHigh", "Hit_high", nullptr, 0.0f},
                        {"HitLow", "Hit_low", nullptr, 0.0f},
                        {"DashF", nullptr, nullptr, 0.1f},
                        {"DashB", nullptr, nullptr, 0.1f},
                        {"Stun", "Stun", nullptr, 2.0f},
                        {"Fall", "Fall", nullptr, 0.0f},
                        {"StandUp", "StandUp", nullptr, 0.0f}};
        p.mHits = {{15, 6, 80, "FallDown"},    {17, 1, 60, "GetHitLow"}, {20, 3, 50, "FallDown"},
                   {23, 2, 100, "GetHitHigh"}, {25, 4, 150, "Stunned"},  {26, 5, 200, "FallDown"}};
        p.mJumpHit = {0, 6, 100, "FallDown"};
        p.mJumpBoxX = -400.0f;
        p.mJumpBoxY = 0.0f;
        p.mSpeeds[0] = 1.0f;
        p.mSpeeds[1] = p.mSpeeds[2] = p.mSpeeds[3] = p.mSpeeds[4] = p.mSpeeds[5] = 1.2f;
        p.mSpeeds[6] = p.mSpeeds[7] = 1.0f;
        p.mObjectScale = 0.4f;
        p.mbOwnBodyBoxSize = false;
        p.mbClearsPlayer2 = false;
        p.mbStartsIdleItself = true;
        p.mIdleBreakDelay = 3.9f;
        p.mDashSpeed = 5.0f;
        p.mOtherSounds = {"MOTH BLOCK.wav"};
        auto& l = p.mLooks;
        l.push_back(Plays("Idle", "Idle", true));
        l.push_back(Plays("IdleBreak", "Idle_Break", true));
        l.push_back(Plays("Win", nullptr, false));
        l.push_back(Faces("WalkF", "Move_F", "Move_B", true));
        l.push_back(Faces("WalkB", "Move_B", "Move_F", true));
        l.push_back(Sounds(Plays("Block", "Block", false), -1, "MOTH BLOCK.wav"));
        l.push_back(Lunges(Boxed(Plays("Kick", "Atk_fast", false), -800, 500, 500, 500), 0.05f, 5400.0f));
        l.push_back(Boxed(Plays("Horizontal", "Atk_horizontal", false), -1100, 1000, 800, 500));
        l.push_back(Boxed(Plays("Vertical", "Atk_vertical", false), -800, 500, 400, 3000));
        l.push_back(Boxed(Plays("AirAttack", "Atk_fast", false), -400, 100, 800, 800));
        l.push_back(Boxed(Plays("Special1", "Atk_special", false), 0, 300, 1700, 1100));
        l.push_back(Boxed(Plays("Special2", "Atk_special 2", false), -400, 100, 2400, 500));
        // The dash animations cross over, as the skeleton was made.
        l.push_back(Faces("DashF", "dash backward", "dash forward", false));
        l.push_back(Faces("DashB", "dash forward", "dash backward", false));
        AddJumps(l);
        l.push_back(Plays("GetHitLow", "Hit_low", false));
        l.push_back(Plays("GetHitHigh", "Hit_high", false));
        l.push_back(Plays("Stunned", "Stun", true));
        l.push_back(Plays("FallDown", "Fall", false));
        l.push_back(Plays("StandUp", "StandUp", false));
        return p;
    }();
    return profile;
}

inline const Profile& Moth()
{
    using namespace Detail;
    static const Profile profile = []
    {
        Profile p;
        p.mType = "Moth";
        p.mCharacterId = 1;
        p.mSkeleton = "moth skeleton.spinedata";
        p.mShader = "TextureMap.shader";
        p.mAIComp = "MothAIComp";
        p.mSounds = {{3, "JUMP_START_YOKAI.wav"},      {6, "JUMP_END_YOKAI.wav"},
                     {7, "MOTH WALK STEP 1.wav"},      {8, "MOTH WALK STEP 3.wav"},
                     {10, "DASH_F_YOKAI.wav"},         {13, "DASH_B_YOKAI.wav"},
                     {15, "MOTH SWORD VERTICAL.wav"},  {17, "MOTH SPECIAL 2 MISS.wav"},
                     {20, "MOTH SWORD VERTICAL.wav"},  {23, "MOTH SWORD HORIZONTAL.wav"},
                     {25, "MOTH SWORD SPECIAL 1.wav"}, {26, "MOTH SWORD SPECIAL 2.wav"},
                     {27, "BLOCK_YOKAI.wav"},          {28, "YOKAI_GROUND_IMPACT_FALL_DOWN.wav"},
                     {29, "GET_HIT_LOW_MOTH.wav"},     {30, "GET_HIT_MOTH.wav"}};
        p.mMixes = {{"Idle", "Block_2idle", 0.1f}, {"Idle", "Idle_break", 0.1f},   {"Idle_break", "Idle", 0.1f},
                    {"Move_B", "Idle", 0.1f},      {"Move_F", "Idle", 0.1f},       {"Move_B", "Dash_B", 0.1f},
                    {"Move_F", "Dash_F", 0.1f},    {"Block_2idle", "Idle", 0.15f}, {"Fall", "Idle", 0.25f},
                    {"Fall", "StandUp", 0.1f},     {"StandUp", "Idle", 0.1f}};
        // The dash durations cross over: DashF lasts the length of "Dash_B" and DashB that of "Dash_F".
        p.mDurations = {{"IdleBreak", "Idle_break", nullptr, 0.0f},
                        {"Kick", "Atk_fast", nullptr, 0.0f},
                        {"Horizontal", "Atk_horizontal", nullptr, 0.0f},
                        {"Vertical", "Atk_vertical", nullptr, 0.0f},
                        {"Special1", "Atk_special1", nullptr, 0.0f},
                        {"Special2", "Atk_special2", nullptr, 0.0f},
                        {"HitHigh", "Hit_high", nullptr, 0.0f},
                        {"HitLow", "Hit_low", nullptr, 0.0f},
                        {"DashF", "Dash_B", nullptr, 0.0f},
                        {"DashB", "Dash_F", nullptr, 0.0f},
                        {"Stun", "Stun_2idle", nullptr, 2.0f},
                        {"Fall", "Fall", nullptr, 0.0f},
                        {"StandUp", "StandUp", nullptr, 0.0f}};
        p.mHits = {{15, 6, 100, "FallDown"},
                   {17, 1, 70, "GetHitLow"},
                   {20, 3, 80, "FallDown"},
                   {23, 2, 80, "GetHitHigh"},
                   {26, 5, 200, "Stunned"}};
        p.mJumpHit = {0, 6, 100, "FallDown"};
        p.mJumpBoxX = -700.0f;
        p.mJumpBoxY = 0.0f;
        p.mSpeeds[0] = p.mSpeeds[1] = 0.8f;
        p.mSpeeds[2] = p.mSpeeds[3] = p.mSpeeds[4] = p.mSpeeds[5] = p.mSpeeds[6] = p.mSpeeds[7] = 1.0f;
        p.mObjectScale = 0.33f;
        p.mbOwnBodyBoxSize = false;
        p.mbClearsPlayer2 = true;
        p.mbStartsIdleItself = false;
        p.mIdleBreakDelay = 4.7f;
        p.mDashSpeed = 0.0f;
        p.mProjectiles = {"MothBullet"};
        p.mOtherSounds = {"MOTH BLOCK.wav", "MOTH SWORD GROUND.wav"};
        auto& l = p.mLooks;
        l.push_back(Plays("Idle", "Idle", true));
        l.push_back(Plays("IdleBreak", "Idle_break", true));
        l.push_back(Plays("Win", nullptr, false));
        l.push_back(Faces("WalkF", "Move_F", "Move_B", true));
        l.push_back(Faces("WalkB", "Move_B", "Move_F", true));
        l.push_back(Holds(Sounds(Plays("Block", "Block_2idle", false), -1, "MOTH BLOCK.wav"), "Block_Idle", false));
        l.push_back(Sounds(Lunges(Boxed(Plays("Kick", "Atk_fast", true), -800, 500, 700, 700), 0.05f, 3000.0f), 17));
        l.push_back(Boxed(Plays("Horizontal", "Atk_horizontal", true), -1200, 500, 1000, 700));
        l.push_back(Sounds(Lunges(Boxed(Plays("Vertical", "Atk_vertical", true), -800, 300, 1000, 500), 0.05f, 4400.0f),
                           -1, "MOTH SWORD GROUND.wav"));
        l.push_back(Boxed(Plays("AirAttack", nullptr, false), -400, 100, 800, 800));
        l.push_back(Sounds(Plays("Special1", "Atk_special1", true), 25));
        l.push_back(
            Sounds(Lunges(Boxed(Plays("Special2", "Atk_special2", true), -400, 100, 1000, 1000), 0.05f, 3400.0f), 26));
        l.push_back(Faces("DashF", "Dash_F", "Dash_B", true));
        l.push_back(Faces("DashB", "Dash_B", "Dash_F", true));
        AddJumps(l);
        l.push_back(Plays("GetHitLow", "Hit_low", true));
        l.push_back(Plays("GetHitHigh", "Hit_high", true));
        l.push_back(Plays("Stunned", "Stun_1start", true));
        l.push_back(Plays("FallDown", "Fall", false));
        l.push_back(Plays("StandUp", "StandUp", true));
        return p;
    }();
    return profile;
}

inline const Profile& Cat()
{
    using namespace Detail;
    static const Profile profile = []
    {
        Profile p;
        p.mType = "Cat";
        p.mCharacterId = 2;
        p.mSkeleton = "cat skeleton.spinedata";
        p.mShader = "TextureMap.shader";
        p.mAIComp = "CatAIComp";
        p.mSounds = {{3, "CAT JUMP UP.wav"},
                     {6, "CAT JUMP END.wav"},
                     {7, "CAT_WALK_F.mp3"},
                     {8, "CAT_WALK_B.mp3"},
                     {10, "DASH F CAT.wav"},
                     {13, "DASH B CAT.wav"},
                     {15, "CAT VERTICAL.wav"},
                     {17, "CAT FAST ATTACK.wav"},
                     {20, "CAT VERTICAL.wav"},
                     {23, "CAT HORIZONTAL.wav"},
                     {25, "CAT SPECIAL 1.wav"},
                     {26, "MOTH SWORD SPECIAL 2.wav"},
                     {27, "BLOCK CAT.wav"},
                     {28, "YOKAI_GROUND_IMPACT_FALL_DOWN.wav"},
                     {29, "GETTING_HIT_LOW_YOKAI.wav"},
                     {30, "GETTING_HIT_HIGH_YOKAI.wav"}};
        p.mMixes = {{"Idle", "Block_2idle", 0.1f}, {"Idle", "Idle_break", 0.1f},   {"Idle_break", "Idle", 0.1f},
                    {"Move_B", "Idle", 0.1f},      {"Move_F", "Idle", 0.1f},       {"Move_B", "Dash_B", 0.1f},
                    {"Move_F", "Dash_F", 0.1f},    {"Block_2idle", "Idle", 0.15f}, {"Fall", "Idle", 0.25f},
                    {"Fall", "StandUp", 0.1f}};
        p.mDurations = {{"IdleBreak", "Idle_break", nullptr, 0.0f},
                        {"Kick", "Atk_fast", nullptr, 0.0f},
                        {"Horizontal", "Atk_horizontal", nullptr, 0.0f},
                        {"Vertical", "Atk_vertical", nullptr, 0.0f},
                        {"Special1", "Atk_special1", nullptr, 0.0f},
                        {"Special2", "Atk_special2", nullptr, 0.0f},
                        {"HitHigh", "Hit_high", nullptr, 0.0f},
                        {"HitLow", "Hit_low", nullptr, 0.0f},
                        {"DashF", "Dash_F", nullptr, 0.0f},
                        {"DashB", "Dash_B", nullptr, 0.0f},
                        {"StunStart", "Stun_1start", nullptr, 0.0f},
                        {"Stun", "Stun_2idle", nullptr, 2.0f},
                        {"Fall", "Fall", nullptr, 0.0f},
                        {"StandUp", "StandUp", nullptr, 0.0f}};
        // No 25: the bomb of the first special does its damage.
        p.mHits = {{15, 6, 80, "FallDown"},
                   {17, 1, 60, "GetHitLow"},
                   {20, 3, 130, "FallDown"},
                   {23, 2, 70, "GetHitHigh"},
                   {26, 5, 240, "FallDown"}};
        p.mJumpHit = {0, 6, 80, "FallDown"};
        p.mJumpBoxX = -500.0f;
        p.mJumpBoxY = 100.0f;
        p.mSpeeds[0] = 1.2f;
        p.mSpeeds[1] = 1.5f;
        p.mSpeeds[2] = 1.4f;
        p.mSpeeds[3] = p.mSpeeds[4] = p.mSpeeds[5] = p.mSpeeds[6] = p.mSpeeds[7] = 1.2f;
        p.mObjectScale = 0.0f; // the archetype gives it
        p.mbOwnBodyBoxSize = true;
        p.mbClearsPlayer2 = true;
        p.mbStartsIdleItself = true;
        p.mIdleBreakDelay = 0.0f;
        p.mDashSpeed = 0.0f;
        p.mEventProjectiles = {{"CatFX_minibomb", 25, "Special1", "CatBomb", 100.0f, -20.0f, 3.0f}};
        p.mProjectiles = {"CatInvisibleBullet", "CatBomb"};
        p.mOtherSounds = {"CATBOMB.wav"};
        auto& l = p.mLooks;
        l.push_back(Plays("Idle", "Idle", true));
        l.push_back(Plays("IdleBreak", "Idle_break", true));
        l.push_back(Plays("Win", nullptr, false));
        l.push_back(Faces("WalkF", "Move_F", "Move_B", true));
        l.push_back(Faces("WalkB", "Move_B", "Move_F", true));
        l.push_back(Holds(Plays("Block", "Block_1start", false), "Block_2idle", false));
        l.push_back(Lunges(Boxed(Plays("Kick", "Atk_fast", true), -1000, 500, 500, 500), 0.03f, -3000.0f));
        l.push_back(Plays("Horizontal", "Atk_horizontal", true));
        l.push_back(Lunges(Boxed(Plays("Vertical", "Atk_vertical", true), -400, 300, 400, 500), 0.05f, 4000.0f));
        l.push_back(Boxed(Plays("AirAttack", nullptr, false), -400, 100, 400, 600));
        // The specials cross over: Special1 plays "Atk_special2", Special2 "Atk_special1".
        l.push_back(Plays("Special1", "Atk_special2", true));
        l.push_back(Boxed(Plays("Special2", "Atk_special1", true), 0, 100, 1800, 2200));
        l.push_back(Faces("DashF", "Dash_F", "Dash_B", true));
        l.push_back(Faces("DashB", "Dash_B", "Dash_A", true)); // "Dash_A", not "Dash_F"
        AddJumps(l);
        l.push_back(Plays("GetHitLow", "Hit_low", true));
        l.push_back(Plays("GetHitHigh", "Hit_high", true));
        l.push_back(Holds(Plays("Stunned", "Stun_1start", true), "Stun_2idle", true, "Stun_3finish"));
        l.push_back(Plays("FallDown", "Fall", false));
        l.push_back(Plays("StandUp", "StandUp", true));
        return p;
    }();
    return profile;
}

inline const Profile& Mafia()
{
    using namespace Detail;
    static const Profile profile = []
    {
        Profile p;
        p.mType = "Mafia";
        p.mCharacterId = 3;
        p.mSkeleton = "mafia skeleton.spinedata";
        p.mShader = "TextureMap.shader";
        p.mAIComp = "MafiaAIComp";
        // 7 names the back-walk file and 8 the forward-walk file, as the sounds were cut.
        p.mSounds = {{3, "JUMP_START_YOKAI.wav"},
                     {6, "MAFIA BOOS JUMP.wav"},
                     {7, "MAFIA BOOS WALK BACK.wav"},
                     {8, "MAFIA BOOS WALK F.wav"},
                     {10, "MAFIA BOOS DASH.wav"},
                     {13, "MAFIA BOOS DASH B.wav"},
                     {15, "MAFIA BOOS SPECIAL ATTACK 2.wav"},
                     {17, "MAFIA BOOS FAST ATTACK.mp3"},
                     {20, "MAFIA BOOS VERTICAL ATTACK.wav"},
                     {23, "MAFIA BOOS HORIZONTAL ATTACK.mp3"},
                     {25, "MAFIA BOOS SPECIAL ATTACK 1.wav"},
                     {26, "MAFIA BOOS SPECIAL ATTACK 2.wav"},
                     {27, "MAFIA BOOS BLOCK.wav"},
                     {28, "MAFIA BOOS FALL.wav"},
                     {29, "MAFIA BOOS HIT LOW.wav"},
                     {30, "MAFIA BOOS HIT HIGH.wav"}};
        p.mMixes = {{"Idle", "Block2_idle", 0.1f}, {"Idle", "Idle_break", 0.1f},   {"Idle_break", "Idle", 0.1f},
                    {"Move_B", "Idle", 0.1f},      {"Move_F", "Idle", 0.1f},       {"Move_B", "Dash_B", 0.1f},
                    {"Move_F", "Dash_F", 0.1f},    {"Block2_idle", "Idle", 0.15f}, {"StandUp", "Idle", 0.1f}};
        // The stun lasts by "Stun_2idle" although its middle phase plays "Stun_2start".
        p.mDurations = {{"IdleBreak", "Idle_break", nullptr, 0.0f},
                        {"Kick", "Atk_fast", nullptr, 0.0f},
                        {"Horizontal", "Atk_horizontal", "Dash_F", 0.0f},
                        {"Vertical", "Atk_vertical", nullptr, 0.0f},
                        {"Special1", "Atk_special1", nullptr, 0.0f},
                        {"Special2", "Atk_special2", nullptr, 0.0f},
                        {"HitHigh", "Hit_high", nullptr, 0.0f},
                        {"HitLow", "Hit_low", nullptr, 0.0f},
                        {"DashF", nullptr, nullptr, 0.2f},
                        {"DashB", nullptr, nullptr, 0.2f},
                        {"StunStart", "Stun_1start", nullptr, 0.0f},
                        {"Stun", "Stun_2idle", nullptr, 2.0f},
                        {"Fall", "Fall", nullptr, 0.0f},
                        {"StandUp", "StandUp", nullptr, 0.0f}};
        p.mHits = {{15, 6, 80, "FallDown"},    {17, 1, 60, "GetHitLow"}, {20, 3, 60, "FallDown"},
                   {23, 2, 130, "GetHitHigh"}, {25, 4, 120, "Stunned"},  {26, 5, 140, "FallDown"}};
        p.mJumpHit = {0, 6, 80, "FallDown"};
        p.mJumpBoxX = -700.0f;
        p.mJumpBoxY = 0.0f;
        p.mSpeeds[0] = p.mSpeeds[1] = 1.0f;
        p.mSpeeds[2] = 0.8f;
        p.mSpeeds[3] = p.mSpeeds[4] = 1.0f;
        p.mSpeeds[5] = 1.3f;
        p.mSpeeds[6] = 2.0f;
        p.mSpeeds[7] = 1.0f;
        p.mObjectScale = 0.3f;
        p.mbOwnBodyBoxSize = false;
        p.mbClearsPlayer2 = true;
        p.mbStartsIdleItself = false;
        p.mIdleBreakDelay = 4.7f;
        p.mDashSpeed = 0.0f;
        p.mEventProjectiles = {{"MafiaFX_Rock", 23, "Horizontal", "MafiaRock", 300.0f, -80.0f, 3.0f}};
        p.mProjectiles = {"MafiaRock"};
        p.mOtherSounds = {"MOTH BLOCK.wav", "MOTH SWORD GROUND.wav"};
        auto& l = p.mLooks;
        l.push_back(Plays("Idle", "Idle", true));
        l.push_back(Plays("IdleBreak", "Idle_break", false));
        l.push_back(Plays("Win", nullptr, false));
        l.push_back(Faces("WalkF", "Move_F", "Move_B", true));
        l.push_back(Faces("WalkB", "Move_B", "Move_F", true));
        l.push_back(Holds(Sounds(Plays("Block", "Block1_start", false), -1, "MOTH BLOCK.wav"), "Block2_idle", true));
        l.push_back(Sounds(Lunges(Boxed(Plays("Kick", "Atk_fast", true), -1000, 500, 1000, 500), 0.05f, 4000.0f), 17));
        l.push_back(Plays("Horizontal", "Atk_horizontal", true));
        l.push_back(
            Sounds(Lunges(Boxed(Plays("Vertical", "Atk_vertical", true), -1000, 800, 1000, 1200), 0.04f, 3000.0f), -1,
                   "MOTH SWORD GROUND.wav"));
        l.push_back(Boxed(Plays("AirAttack", nullptr, false), -400, 100, 800, 800));
        l.push_back(
            Sounds(Lunges(Boxed(Plays("Special1", "Atk_special1", true), -1000, 500, 1000, 1300), 0.05f, 3000.0f), 25));
        l.push_back(
            Sounds(Lunges(Boxed(Plays("Special2", "Atk_special2", true), -1000, 500, 1000, 2000), 0.05f, 4000.0f), 26));
        l.push_back(Faces("DashF", "Dash_F", "Dash_B", false));
        l.push_back(Faces("DashB", "Dash_B", "Dash_F", false));
        AddJumps(l);
        l.push_back(Plays("GetHitLow", "Hit_low", true));
        l.push_back(Plays("GetHitHigh", "Hit_high", true));
        l.push_back(Holds(Plays("Stunned", "Stun_1start", true), "Stun_2start", true, "Stun_3finish"));
        l.push_back(Plays("FallDown", "Fall", false));
        l.push_back(Plays("StandUp", "StandUp", true));
        return p;
    }();
    return profile;
}

// The action state that sets an action id with a hit-table row (null for the jump phases and other ids).
inline const char* StateOfAction(int actionId)
{
    switch (actionId)
    {
    case 15:
        return "AirAttack";
    case 17:
        return "Kick";
    case 20:
        return "Vertical";
    case 23:
        return "Horizontal";
    case 25:
        return "Special1";
    case 26:
        return "Special2";
    default:
        return nullptr;
    }
}

// The four by character id (0 Yokai, 1 Moth, 2 Cat, 3 Mafia).
inline const Profile* ById(int characterId)
{
    switch (characterId)
    {
    case 0:
        return &Yokai();
    case 1:
        return &Moth();
    case 2:
        return &Cat();
    case 3:
        return &Mafia();
    default:
        return nullptr;
    }
}

} // namespace KRO::Characters
