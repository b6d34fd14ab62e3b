#pragma once
// What the game tells the engine after it starts: its components, tags and scenes.
#include <string>
#include <vector>

// The scenes the game may load, the first one first.
const std::vector<std::string>& GameScenes();
// Registers every game component with the template registry and defines the game's tags. Call after
// engine::Engine::Init (which resets tags).
void SetUpGame();
