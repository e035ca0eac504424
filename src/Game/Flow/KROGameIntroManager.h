#pragma once
// GameIntroManager: the intro scene's logic. The first logo ("HVLogo") fades out with the warning line
// ("Text"), the second logo ("TeamLogo") fades in, holds and fades out, and the game moves on to the main
// menu. From the first fade on, Space (down, held counts) or a new press of A on either pad skips to the end.
//
// States, in the order they are added: "SetupIntro" (initial), "HVIntro", "FadingHVIntro",
// "FadingTeamIntro", "LogoIntro", "ExitIntro". One step timer, advanced by the unscaled frame time, is shared
// by every state. A fade moves alpha by 0.01 on an update where the timer has reached 0.01 s (that update adds
// no time), so fades are counted in updates at long frame times.
//
// A missing logo or text object is reported once and the steps that need it are skipped; the timings of the
// others stay as they are, so the intro still reaches the main menu.
#include "Engine/Logic/KROLogicComp.h"

namespace KRO
{

class GameObject;
class LangText;
class Renderable;

class GameIntroManager : public LogicComp
{
    KRO_RTTI(GameIntroManager, LogicComp)
  public:
    static constexpr const char* kMainMenuScene = "data/Scenes/MainMenu.json";

    GameIntroManager() = default;
    ~GameIntroManager() override = default;

    // Clears the references and the step timer.
    void OnCreate() override;
    // Adds the six states (once) and enters "SetupIntro" as a reset does; the LogicComp reset is not run.
    void LateInitialize() override;

    // Space down, or A newly pressed on pad 1 or pad 2.
    static bool SkipRequested();

    // Alpha of a sprite's modulation colour; nothing happens for a missing sprite.
    static float AlphaOf(const Renderable* sprite);
    static void SetAlpha(Renderable* sprite, float alpha);

    GameObject* mFirstLogo = nullptr;    // named "HVLogo"
    Renderable* mFirstSprite = nullptr;  // its Renderable (exact type)
    Renderable* mSecondSprite = nullptr; // the Renderable of "TeamLogo"
    LangText* mText = nullptr;           // the LangText of "Text"
    float mTimer = 0.0f;                 // seconds; shared by all states

  private:
    bool mbStatesBuilt = false;
};

} // namespace KRO
