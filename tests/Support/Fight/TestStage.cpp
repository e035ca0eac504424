/*
 * Prepares a JSON stage for the engine and plays a scripted approach and kick on it. The stage
 * file is edited in memory, and the resulting text goes to the scene loader after the skeletons
 * have been requested. The script keeps its progress in its own fields, so one object serves one
 * run.
 */
#include "Fight/TestStage.h"

#include "Engine/Core/KROJsonFile.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROInput.h"
#include "Engine/Resources/KROGfxImporters.h"
#include "Engine/Resources/KROResourceManager.h"
#include "Engine/Scene/KROGameObject.h"
#include "Engine/Scene/KROTransformComp.h"
#include "Fight/FrameDriver.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace KROTest::Fight
{

using namespace KRO;

void ProvideStageSkeletons()
{
    ResourceManager* resources = GetInstance<ResourceManager>();
    resources->AddImporter(".spinedata", new SpineDataImporter());
    resources->LoadResource("data/Atlas/cat skeleton.spinedata", true, false);
    resources->LoadResource("data/Atlas/VFX.spinedata", true, false);
}

std::string TestStageDocument(bool withDrawing, const std::string& player2Comp)
{
    json document;
    if (ReadJsonFile(document, kTestStagePath) != JsonReadResult::Loaded)
    {
        // A failed read still yields valid JSON, an empty object; the message here goes to stderr.
        std::fprintf(stderr, "%s cannot be read\n", kTestStagePath);
        return "{}";
    }
    for (json& space : document["spaces"])
        for (json& object : space["children"])
        {
            json& components = object["components"];
            // Counting down means erase(i) shifts only entries already visited: with three
            // components i goes 2, 1, 0. An empty list runs no pass.
            for (size_t i = components.size(); i-- > 0;)
            {
                // The replacement block holds only its _type, so the other fields of Player2's
                // InputComp are dropped.
                const std::string type = components[i].value("_type", "");
                if (!withDrawing && (type == "Renderable" || type == "SkeletonRenderable"))
                    components.erase(i);
                else if (!player2Comp.empty() && type == "InputComp" && object.value("name", "") == "Player2")
                    components[i] = {{"_type", player2Comp}};
            }
        }
    return document.dump();
}

bool LoadTestStage(bool withDrawing, const std::string& player2Comp)
{
    ProvideStageSkeletons();
    return LoadFightScene(TestStageDocument(withDrawing, player2Comp));
}

void WalkInAndKick::Script(int frame, Input& input)
{
    // Looked up anew on each call, so no pointer is kept between frames.
    GameObject* p1 = FindFighterObject("Player1");
    GameObject* p2 = FindFighterObject("Player2");
    if (!p1 || !p2 || frame < mStartFrame)
        return;
    const float distance =
        std::fabs(p1->GetComp<TransformComp>()->mLocal.position.x - p2->GetComp<TransformComp>()->mLocal.position.x);
    // Keys are written the way the window's handler writes them: once on the way down, once on the way up.
    if (mKickFrame < 0)
    {
        if (distance > mReach)
        {
            if (!mbWalking)
                input.mKeys['D'] = 1;
            mbWalking = true;
        }
        else
        {
            input.mKeys['D'] = 0;
            input.mKeys['F'] = 1;
            mbWalking = false;
            // Ends the walking branch for good. Later calls wait for one exact frame: a kick at 70
            // lifts F at 76, and F stays down if the script is not called with 76.
            mKickFrame = frame;
        }
    }
    else if (frame == mKickFrame + 6)
        input.mKeys['F'] = 0;
}

} // namespace KROTest::Fight
