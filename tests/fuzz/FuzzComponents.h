#pragma once
// Every component type of the engine and the game registered with the factory, in the game's order, so a
// fuzzed scene or archetype reaches the FromJson of every component block.
namespace KROFuzz
{
void RegisterComponents();
}
