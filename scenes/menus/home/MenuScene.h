#pragma once

class MainMenuUIContainer;

namespace scenes {

// The default name of the menu scene.
inline constexpr const char* kMenuScene = "MainMenu";

// Builds the menu into the scene being built: the camera, its views and the character stage, the menu
// canvas with its container, bars, home strip, last-game card, fly-in layer and input blocker, and the
// notifier that tells the game the menu is up. The panels of screens the menu does not have yet are left
// out, so their ids are unsupported. Returns the container (its hooks run once the build ends).
MainMenuUIContainer* BuildMenuScene();

void RegisterMenuScene();

}  // namespace scenes
