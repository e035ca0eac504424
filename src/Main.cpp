// The program: one running copy per user, its settings read before anything starts, then the engine's systems,
// the frame loop around the game state, and an orderly shutdown. Exit status 0, also for a second copy that
// leaves at once; 1 when the data folder is missing, a system fails to start or the game cannot boot (after the
// failing part's message).
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Editor/KROEditor.h"
#include "Engine/Platform/KRODataFolder.h"
#include "Engine/Platform/KROMessageBox.h"
#include "Engine/Platform/KROQuitSignal.h"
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

int main(int argc, char** argv)
{
    using namespace KRO;

    // A copy started only to show one message box for the running game.
    if (IsMessageBoxHelperCall(argc, argv))
        return RunMessageBoxHelper(argc, argv);
    // Before SDL starts, so SIGTERM and SIGINT end the game also while a message box is open.
    InstallQuitSignalHandlers();
    EnableMessageBoxHelper();

    if (AcquireSingleInstance(GetSettingsFolder()) == InstanceCheck::AlreadyRunning)
        return 0;

    // Every system reads from the data folder: without it the start would end in a row of unrelated errors.
    if (!CheckDataFolder())
        return 1;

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
