#pragma once
// The test stage (data/Scenes/TestStage.json) in the fight harness: two Cats on a floor between walls, a
// camera with its controller in each of the four spaces, the hit-stop and the effects on the main camera.
// Without drawing its pictures and skeleton renderers are left out of the document before the engine's scene
// reader takes it, and the Cats' and the effects' skeletons are read from the generated data.
//
// The scripted opening most stage tests play: Player 1 walks in (D held) until the Cats are within its kick's
// reach, then kicks (F pressed for six frames).
#include <string>

namespace KRO
{
class Input;
}

namespace KROTest::Fight
{

inline constexpr const char* kTestStagePath = "data/Scenes/TestStage.json";

// Registers the skeleton importer and reads the two skeletons the stage needs ("cat skeleton.spinedata",
// "VFX.spinedata"). With drawing the caller provides the rest of the resources.
void ProvideStageSkeletons();
// The stage document as a JSON text; `withDrawing` false drops every Renderable and SkeletonRenderable block;
// `player2Comp` (for example "CatAIComp") replaces Player 2's InputComp when not empty.
std::string TestStageDocument(bool withDrawing, const std::string& player2Comp = "");
// ProvideStageSkeletons, then the document into the scene (LoadFightScene). False when refused.
bool LoadTestStage(bool withDrawing, const std::string& player2Comp = "");

// The walk-in-and-kick script; `Script` is a FrameDriver key script. `mKickFrame` is the frame the kick key
// went down (-1 before).
struct WalkInAndKick
{
    void Script(int frame, KRO::Input& input);
    // The first second is left alone: a right press within the dash window of the start would be a dash.
    int mStartFrame = 60;
    float mReach = 400.0f; // the distance between the Cats at which the walk stops and the kick starts
    int mKickFrame = -1;
    bool mbWalking = false;
};

} // namespace KROTest::Fight
