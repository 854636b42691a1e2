#pragma once

class MainMenuUIContainer;
namespace engine {
class Transform;
}

namespace scenes {

// The menu's pre-match loading screen (the versus screen) as a template.
inline constexpr const char* kLoadingMatchTemplate = "menu/LoadingMatchMenu";

void RegisterLoadingMatchTemplate();
// Registers the template when needed and puts the panel in the menu's container, under `panels`.
void BuildLoadingMatchPanel(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
