#pragma once

namespace scenes {

// The game's own object layers (the project's layer settings): the versus characters' layer, which only the
// versus cameras draw. Naming them again does nothing.
inline constexpr int kLoadingCharactersLayer = 9;

void RegisterGameLayers();

}  // namespace scenes
