// The whole game started and ended as the program does: the engine's systems, the game state's boot into the
// intro, a round of menu scenes (main menu, game modes, main menu, ...) and the orderly shutdown, then every
// singleton deleted. A menu scene holds the same objects and the systems the same lists every time it is on,
// and the sanitizer pass runs this with leak detection on, so whatever the game forgets to free at its end
// fails there.
#include "Engine/Audio/KROAudio.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROLogicSystem.h"
#include "Engine/Physics/KROCollisionSystem.h"
#include "Engine/Physics/KROPhysics.h"
#include "Engine/Platform/KROClock.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROWindow.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Engine/Scene/KROSpace.h"
#include "Support/GameWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace KRO;

namespace
{

// What one scene holds and the systems list while it is on.
struct Census
{
    std::string scene;
    int objects = 0;
    int components = 0;
    size_t colliders = 0;
    size_t bodies = 0;
    size_t logic = 0;
    size_t audio = 0;
    size_t resources = 0;

    bool operator==(const Census&) const = default;
};

void PrintTo(const Census& c, std::ostream* out)
{
    *out << "{" << c.scene << ": objects " << c.objects << ", components " << c.components << ", colliders "
         << c.colliders << ", bodies " << c.bodies << ", logic " << c.logic << ", audio " << c.audio << ", resources "
         << c.resources << "}";
}

void CountTree(const GameObject* object, Census& census)
{
    ++census.objects;
    census.components += static_cast<int>(object->mComponents.size());
    for (const GameObject* child : object->mChildren)
        CountTree(child, census);
}

Census TakeCensus()
{
    Census census;
    Scene* scene = GetInstance<Scene>();
    census.scene = scene->mName;
    for (const Space* space : scene->mSpaces)
        CountTree(space, census);
    const CollisionSystem* collision = GetInstance<CollisionSystem>();
    for (const auto& [space, list] : collision->mDynamic)
        census.colliders += list.size();
    for (const auto& [space, list] : collision->mStatic)
        census.colliders += list.size();
    census.bodies = GetInstance<Physics>()->mBodies.size();
    census.logic = GetInstance<LogicSystem>()->mComponents.size();
    census.audio = GetInstance<KRO::Audio>()->mComps.size();
    for (const auto& [type, table] : GetInstance<ResourceManager>()->mResources)
        census.resources += table.size();
    return census;
}

// The scenes the test walks through, in order, and what it saw in each (taken a few frames after the change,
// once the scene's components made what they make at their start).
const std::vector<std::string> kWalk = {"MainMenu", "GameModeMenu", "MainMenu", "GameModeMenu", "MainMenu"};
constexpr int kFramesPerScene = 6;

struct Walk
{
    std::vector<Census> seen;
    int frames = 0;
    double started = 0;
};
Walk* gWalk = nullptr;

class WalkingEngine : public MainEngine
{
  protected:
    void Present() override
    {
        MainEngine::Present();
        Walk& w = *gWalk;
        ++w.frames;
        Scene* scene = GetInstance<Scene>();
        if (w.frames % kFramesPerScene != 0 || scene->mbChangeScene)
            return;
        const size_t step = static_cast<size_t>(w.frames / kFramesPerScene) - 1;
        if (step > 0)
            w.seen.push_back(TakeCensus());
        if (step < kWalk.size())
            scene->ChangeScene(kWalk[step]);
        else
            GetInstance<Window>()->mbOpen = false;
        // A boot that never gets going must not hold the suite up.
        if (Now() - w.started > 120.0)
            GetInstance<Window>()->mbOpen = false;
    }
};

TEST(GameShutdown, MenuScenesComeBackAlikeAndTheGameEndsWithNothingLeft)
{
    KROTest::GameWindowRun run;
    Walk walk;
    gWalk = &walk;
    walk.started = Now();
    // The boot stays in the intro; the walk asks for every scene itself.
    ASSERT_TRUE(run.Run(new WalkingEngine(),
                        {{"Language", 0},
                         {"Camera Shake", true},
                         {"Vsync", false},
                         {"Player1", 0},
                         {"Player2", 1},
                         {"Player1Skin", 0},
                         {"Player2Skin", 0},
                         {"Map", 0},
                         {"GameMode", 0},
                         {"GameState", 0}},
                        ""));

    ASSERT_EQ(walk.seen.size(), kWalk.size());
    for (size_t i = 0; i < kWalk.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk.seen[i].scene, kWalk[i]);
        EXPECT_GT(walk.seen[i].objects, 1);
    }
    // The same scene, the same census, however often it was left and entered.
    for (size_t i = 2; i < kWalk.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(walk.seen[i], walk.seen[i - 2]);
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());

    // The program's own end: every singleton goes, then the platform layer.
    run.End();
    EXPECT_EQ(FindInstance<Scene>(), nullptr);
    gWalk = nullptr;
}

} // namespace
