#pragma once

namespace engine {
class Transform;
}
class MainMenuUIContainer;

namespace scenes {

// The developer panel with its general, bags, shop and currencies tabs, and the row of its lists.
inline constexpr const char* kDebugPanelTemplate = "menu/DebugPanel";
inline constexpr const char* kDebugRowTemplate = "menu/DebugPanel/Row";

void RegisterDebugPanelTemplates();
// The panel in the container, and, while the developer setting is on, the DEV button that opens it.
void BuildDebugPanel(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
