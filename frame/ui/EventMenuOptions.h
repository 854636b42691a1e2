#pragma once

#include <optional>
#include <string>

#include "frame/ui/UIPanelOptions.h"

// Opens the events screen on one of its sub-menus: the tournament, or the daily challenge of challengeId.
// The menu's navigation intents and the daily-challenges manager build it.
class EventMenuOptions : public UIPanelOptions {
public:
    bool openTournament = false;  // the events screen clears it once used
    bool openBattlePass = false;  // carried along; the events screen does not act on it
    std::optional<std::string> challengeId;
};
