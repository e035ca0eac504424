// The stage screen's own component: an idle machine that never touches the settings.
#include "Support/ScreenTestScene.h"

#include "Engine/Core/KROSingleton.h"
#include "Engine/Logic/KROState.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROScene.h"
#include "Game/Flow/KROMapSeletManager.h"

#include <gtest/gtest.h>

using namespace KRO;

namespace
{

// Loads a scene with a single object that carries the component under test, advances it in steps
// of 1/60 s and reads its state machine and the settings from outside. One test follows the
// machine through its first step and two more seconds. The other leaves the screen through a scene
// change and compares the stage setting. The fixture adds nothing of its own to the screen test
// base.
class MapScreenTest : public KROTest::ScreenTest
{
};

// The argument becomes the "_type" of the only component. The object must keep the name "Manager",
// because the test looks it up by that name.
nlohmann::json OneObjectScene(const char* component)
{
    return {{"name", "MapTest"},
            {"spaces",
             {{{"name", "Main"},
               {"tag", ""},
               {"uid", 4294967295u},
               {"locked", false},
               {"components", nullptr},
               {"children",
                {{{"name", "Manager"},
                  {"tag", ""},
                  {"uid", 4294967295u},
                  {"locked", false},
                  {"children", nullptr},
                  {"components", {{{"_type", component}}}}}}}}}}};
}

TEST_F(MapScreenTest, GoesToItsIdleStateAndStaysThere)
{
    ASSERT_TRUE(LoadSceneJson(OneObjectScene("MapSeletManager")));
    auto* manager = Find("Manager")->GetComp<MapSeletManager>();
    ASSERT_NE(manager, nullptr);
    const Logic::StateMachine& machine = manager->mMachines[0];
    ASSERT_EQ(machine.mStates.size(), 3u);
    EXPECT_EQ(machine.mStates[0]->mName, "SetupChSelect");
    EXPECT_EQ(machine.mStates[1]->mName, "LeftChSelect");
    EXPECT_EQ(machine.mStates[2]->mName, "ExitChSelect");
    EXPECT_EQ(machine.mCurrent->mName, "SetupChSelect");
    Step(1.0 / 60);
    EXPECT_EQ(machine.mCurrent->mName, "LeftChSelect");
    Run(2.0, 1.0 / 60);
    EXPECT_EQ(machine.mCurrent->mName, "LeftChSelect");
}

TEST_F(MapScreenTest, LeavingWithoutAChoiceKeepsTheStageSetting)
{
    // Written before the load, so a different value stored at start-up, in the idle second or on
    // leaving would show in the last check.
    Settings()["Map"] = 2;
    ASSERT_TRUE(LoadSceneJson(OneObjectScene("MapSeletManager")));
    Run(1.0, 1.0 / 60);
    GetInstance<Scene>()->ChangeScene("IntroScene");
    Step(1.0 / 60);
    EXPECT_EQ(Settings()["Map"], 2);
}

} // namespace
