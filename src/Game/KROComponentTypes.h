#pragma once
// The component types of the engine and the game, registered with the factory in the game's order: the
// order the editor lists them in and the order a scene file's blocks find their types by. The editor calls
// it at its start, and so does everything that reads scenes or archetypes without the editor (tests, fuzzing).

namespace KRO
{

// Registers a creator for every component type of the list with GetInstance<Factory>(); calling it again
// registers the same creators anew.
void RegisterComponentTypes();

} // namespace KRO
