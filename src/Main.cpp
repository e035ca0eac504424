// The program: one running copy per user, its settings read before anything starts, then the engine's systems,
// the frame loop around the game state, and an orderly shutdown. Exit status 0, also for a second copy that
// leaves at once; 1 when a system fails to start (after that system's own message).
#include "Engine/Core/KROGameState.h"
#include "Engine/Core/KROMainEngine.h"
#include "Engine/Core/KROSettings.h"
#include "Engine/Core/KROSingleton.h"
#include "Engine/Platform/KROSingleInstance.h"
#include "Engine/Platform/KROWindow.h"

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

    // The game's own state takes over here once it exists; until then the run has nothing to boot.
    engine->Run(new IGameState());

    DeleteAllSingletons();
    ShutdownPlatform();
    return 0;
}
