#pragma once

#include <string>

#include "engine/math/Vector2.h"

class EventSubMenuButton;
class MainMenuUIContainer;
class TournamentNotification;
namespace engine {
class AssetCatalogue;
class GameObject;
class Transform;
}  // namespace engine

namespace scenes {

// The events screen: its list rows, the tournament, battle-pass and daily-challenges sub-menus and the
// battle-pass rows the battle-pass look set names (the locked placeholder among them).
inline constexpr const char* kEventMenuTemplate = "menu/EventMenu";
inline constexpr const char* kEventPassRowPrefix = "menu/Events/PassRow/";

void RegisterEventMenuTemplates();
// The battle-pass rows, as catalogue templates the battle-pass look set names (registered at boot, before
// that set loads).
void RegisterEventRowTemplates(engine::AssetCatalogue& catalogue);
// A tournament entry point's badges (play a match, enter), centred at `at` in the entry point.
TournamentNotification* AddTournamentBadges(engine::Transform* entryPoint, engine::Vector2 at);
// The events panel in the menu's container, under `panels`.
void BuildEventMenuPanel(MainMenuUIContainer& container, engine::Transform* panels);
// The frame every events row shares (title, looks, timers, subtitle, lock, badge, tutorial pointer), and a
// section header of a list of such rows; for the sub-menus' own lists.
EventSubMenuButton* BuildEventRow(engine::GameObject& root, const std::string& title);
engine::GameObject* BuildEventSeparator(engine::Transform* list, const char* name, const char* caption);

}  // namespace scenes
