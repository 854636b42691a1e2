#pragma once

#include <string>

namespace scenes {

// The first scene (build index 0): the reboot manager, the core managers container with every persistent
// manager, the popup factory (which outlives soft reboots, so the curtain stays up through them) and the
// splash with its terms box.
void RegisterBootScene();

// The name of the menu scene the scene-transition manager opens; "MainMenu" unless set.
void SetMenuSceneName(std::string name);
const std::string& MenuSceneName();

}  // namespace scenes
