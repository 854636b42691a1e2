#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frame/ui/UIPanel.h"
#include "online/models/GameModeType.h"
#include "online/models/ProfileRecords.h"

// The fixed tables by which the tracking manager names its own events.
namespace tracking_rules {

using FtueStep = Online::Server::Models::FtueStep;
using GameModeType = Online::Server::Models::GameModeType;

// ASCII letters lower-cased; other bytes unchanged.
std::string Lower(std::string_view text);

// The event name of an opened panel: its member name, for the panels analytics follows; none for the rest.
std::optional<std::string_view> TrackedScreenName(UIPanel panel);

// The tutorial step's id in analytics ("step_bag_new"); steps without one go by their member name
// lower-cased, and a number that names no step by its digits.
std::string FtueStepId(FtueStep step);

// The member name of a game mode; its number when it names none.
std::string GameModeName(GameModeType mode);

}  // namespace tracking_rules
