#pragma once

#include "engine/core/Transform.h"

class MainMenuUIContainer;

namespace scenes {

// The menu shell's own parts of the menu scene: the start-of-menu checks, the options screen with its
// legal and about popups, the change-name popup, the inbox and its button, the tutorial overlays.
void RegisterShellTemplates();
void BuildShellMenuParts(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
