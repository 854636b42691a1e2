#pragma once

namespace scenes {

// Name of the first scene: it holds the persistent managers and the splash.
inline constexpr const char* kFirstScene = "Boot";

// Registers every scene builder of the game with the engine (idempotent).
void RegisterAll();

}  // namespace scenes
