#pragma once
// One running copy of the game per user. The first start holds an exclusive lock on a file in the settings
// folder for as long as it runs; a second start finds the lock taken and leaves at once. The system drops the
// lock when the holder ends, however it ends, so a crashed game never blocks the next start.
#include <string>

namespace KRO
{

enum class InstanceCheck
{
    First,          // the lock is ours until the process ends (or ReleaseSingleInstance)
    AlreadyRunning, // another process holds it
    Unchecked,      // the lock file could not be made or locked (reported on stderr); the game runs unguarded
};

// Takes the lock on "<folder>fraygrove.lock", creating the folder (and its parents) when missing. `folder`
// ends with a separator. Holding a lock already, the call answers First again without a second lock.
InstanceCheck AcquireSingleInstance(const std::string& folder);
// Gives the lock back (tests; the game keeps it to the end).
void ReleaseSingleInstance();

} // namespace KRO
