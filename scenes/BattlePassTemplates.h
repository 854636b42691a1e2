#pragma once

class MainMenuUIContainer;
namespace engine {
class AssetCatalogue;
class Transform;
}  // namespace engine

namespace scenes {

// The shipped battle pass looks (the goals pass): its details view and its reward tier row, listed in the
// catalogue so the battle-pass asset manager finds them by the sets' addresses.
inline constexpr const char* kBattlePassGoalsDetailsTemplate = "battlepass/Goals/Details";
inline constexpr const char* kBattlePassGoalsRewardTemplate = "battlepass/Goals/Reward";

inline constexpr const char* kBattlePassMenuTemplate = "menu/BattlePassMenu";

void RegisterBattlePassTemplates(engine::AssetCatalogue& catalogue);
// The battle pass screen in the menu's container, under `panels`.
void BuildBattlePassPanels(MainMenuUIContainer& container, engine::Transform* panels);

}  // namespace scenes
