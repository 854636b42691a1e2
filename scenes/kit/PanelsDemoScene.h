#pragma once

namespace scenes {

// A small UI scene: a top bar, the shop menu and the change-name dialog with the dimming overlay behind it,
// plus the welcome popup of the popup factory. Runs headless; the UI tests use it.
inline constexpr const char* kPanelsDemoScene = "UiPanelsDemo";

void RegisterPanelsDemoScene();

}  // namespace scenes
