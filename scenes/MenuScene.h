#pragma once

namespace scenes {

// The default name of the menu scene.
inline constexpr const char* kMenuScene = "MainMenu";

// A placeholder menu scene until the menu screens exist: a label and the main-menu container.
void RegisterMenuScene();

}  // namespace scenes
