#pragma once

namespace scenes {

// The match scenes: "Game" (the free-kick match) and, until the minigames exist, four placeholder minigame
// scenes, each with its Initialiser, its camera controller and the main camera.
void RegisterMatchScenes();

}  // namespace scenes
