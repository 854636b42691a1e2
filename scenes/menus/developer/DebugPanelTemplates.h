#pragma once

namespace engine {
class Transform;
}
class MainMenuUIContainer;

namespace scenes {

// The developer panel with its tabs, and the rows of its lists (one button, or unlock and upgrade).
inline constexpr const char* kDebugPanelTemplate = "menu/DebugPanel";
inline constexpr const char* kDebugRowTemplate = "menu/DebugPanel/Row";
inline constexpr const char* kDebugTwoButtonRowTemplate = "menu/DebugPanel/TwoButtonRow";

void RegisterDebugPanelTemplates();
// The panel in the container, and, while the developer setting is on, the DEV button that opens it.
void BuildDebugPanel(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
