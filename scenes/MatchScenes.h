#pragma once

namespace scenes {

// Placeholder match scenes until the match and the minigames exist: "Game" and the four minigame scenes,
// each with its Initialiser, its camera controller and the main camera.
void RegisterMatchScenes();

}  // namespace scenes
