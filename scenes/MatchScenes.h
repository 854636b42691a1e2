#pragma once

namespace scenes {

// The match scenes: "Game" (a placeholder until the free-kick match exists, with its Initialiser, its camera
// controller and the main camera) and the four minigame scenes.
void RegisterMatchScenes();

}  // namespace scenes
