#pragma once

class MainMenuUIContainer;
namespace engine {
class Transform;
}

namespace scenes {

// The missions screen: the panel with its daily and weekly pages, the active and claimed task rows, the
// reward item widget and the fly-in icons of the two XP kinds.
inline constexpr const char* kMissionMenuTemplate = "menu/MissionMenu";
inline constexpr const char* kDailyXpCurrency = "daily_xp";
inline constexpr const char* kWeeklyXpCurrency = "weekly_xp";

void RegisterMissionTemplates();
// The missions panel in the menu's container, under `panels`.
void BuildMissionPanels(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
