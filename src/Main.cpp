// The program: one running copy per user, its settings read before anything starts, then the engine's systems,
// the frame loop around the game state, and an orderly shutdown. Exit status 0, also for a second copy that
// leaves at once; 1 when a system fails to start or the game cannot boot (after the failing part's message).
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KROSingleInstance.h"
#include "Engine/Platform/KROWindow.h"

namespace
{

// The game state, which on its way out tells main whether the boot found a scene to start in (the frame loop
// deletes the state before main could ask).
class ProgramState final : public KRO::Editor
{
  public:
    explicit ProgramState(bool& bootFailed) : mBootFailed(bootFailed) {}
    ~ProgramState() override { mBootFailed = mbBootFailed; }

  private:
    bool& mBootFailed;
};

} // namespace

int main()
{
    using namespace KRO;

    if (AcquireSingleInstance(GetSettingsFolder()) == InstanceCheck::AlreadyRunning)
        return 0;

    DetachConsole();
    HideMouseCursor();

    MainEngine* engine = GetInstance<MainEngine>();
    LoadSettingsAtStart(engine->mSettings);

    if (!engine->Initialize())
    {
        // The boot needs every system, so a failed start never reaches the game.
        DeleteAllSingletons();
        ShutdownPlatform();
        return 1;
    }

    bool bootFailed = false;
    engine->Run(new ProgramState(bootFailed));

    DeleteAllSingletons();
    ShutdownPlatform();
    return bootFailed ? 1 : 0;
}
