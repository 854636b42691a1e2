#pragma once

#include <optional>

#include "frame/ui/UIPanelOptions.h"
#include "online/models/CharacterRecords.h"

// Opens the gear popup on one item; an item the player has no save of comes without one.
class CharacterMenuGearPopupUIPanelOptions : public UIPanelOptions {
public:
    std::optional<Online::Server::Models::GearSave> gearSave;
    Online::Server::Models::GearModel gearModel;
};
