#pragma once

namespace scenes {

// The match scenes: "Game" (the free-kick match) and the four minigame scenes.
void RegisterMatchScenes();

}  // namespace scenes
