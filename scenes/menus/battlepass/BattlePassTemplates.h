#pragma once

class BattlePassMenu;
class EventSubMenuButton;
class MainMenuUIContainer;
namespace engine {
class AssetCatalogue;
class Transform;
}  // namespace engine

namespace scenes {

// The shipped battle pass looks (the goals pass): its details view, reward tier row, premium offer and rules,
// listed in the catalogue so the battle-pass asset manager finds them by the sets' addresses.
inline constexpr const char* kBattlePassGoalsDetailsTemplate = "battlepass/Goals/Details";
inline constexpr const char* kBattlePassGoalsRewardTemplate = "battlepass/Goals/Reward";

inline constexpr const char* kBattlePassGoalsPurchaseTemplate = "battlepass/Goals/Purchase";
inline constexpr const char* kBattlePassGoalsRulesTemplate = "battlepass/Goals/Rules";
inline constexpr const char* kBattlePassRulesTemplate = "menu/BattlePassRules";
inline constexpr const char* kBattlePassPurchaseTemplate = "menu/BattlePassPurchase";

void RegisterBattlePassTemplates(engine::AssetCatalogue& catalogue);
// The battle pass sub-menu of the events screen, under `parent`.
BattlePassMenu* BuildBattlePassSubMenu(engine::Transform* parent);
// A pass row's badges: a new pass, the rewards waiting with their number, a finished pass.
void AddPassBadges(EventSubMenuButton& row);
// The battle pass rules and purchase popups in the menu's container, under `panels`.
void BuildBattlePassPanels(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
