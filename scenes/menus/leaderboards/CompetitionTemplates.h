#pragma once

class MainMenuUIContainer;
namespace engine {
class Transform;
}

namespace scenes {

// The menu's ranking screens: the leaderboard menu with its division and global tabs, the board rows (by
// rank, for the player and rivals, and the pinned own row), the separator rows and the plain avatar; the
// board's rules and rewards popups, the league reward popup and the division popups.
inline constexpr const char* kLeaderboardMenuTemplate = "menu/LeaderboardMenu";

void RegisterCompetitionTemplates();
// The ranking panels in the menu's container, under `panels`.
void BuildCompetitionPanels(MainMenuUIContainer& container, engine::Transform* panels);
// The ranking popups, above the dimming overlay.
void BuildCompetitionPopups(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
