#pragma once

class MainMenuUIContainer;
namespace engine {
class Transform;
}

namespace scenes {

// The career ladder: the panel, the rewards section and its reward slot, the arena banner, the unlocks
// column with its small and large items, and the section backgrounds that
// content/ui/career/CareerUiPanelPrefabs.json names per arena.
inline constexpr const char* kCareerMenuTemplate = "menu/CareerMenu";

void RegisterCareerTemplates();
void BuildCareerPanel(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
