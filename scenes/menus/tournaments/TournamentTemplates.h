#pragma once

class GameplayUIContainer;
class MainMenuUIContainer;
namespace engine {
class Transform;
}

namespace scenes {

// The tournament screens' parts: round lines, reward rows, the tournament board and the active-tournament
// container (the tournament sub-menu instantiates it), and the tournament rules popup of both scenes.
inline constexpr const char* kTournamentRoundLineTemplate = "menu/Tournament/RoundLine";
inline constexpr const char* kTournamentRoundLineCurrentTemplate = "menu/Tournament/RoundLineCurrent";
inline constexpr const char* kTournamentRewardRowTemplate = "menu/Tournament/RewardRow";
inline constexpr const char* kTournamentInfoPopupTemplate = "ui/Tournament/EventInfoPopup";
inline constexpr const char* kActiveTournamentContainerTemplate = "menu/Tournament/ActiveContainer";

void RegisterTournamentTemplates();
// The rules popup in the menu's container, under `panels` (above the dimming overlay).
void BuildTournamentPopups(MainMenuUIContainer& container, engine::Transform* panels);
// The rules popup in the game scene's container.
void BuildTournamentMatchPopups(GameplayUIContainer& container, engine::Transform* canvas);

}  // namespace scenes
