#pragma once

#include "frame/ui/UIPanelOptions.h"
#include "online/models/CharacterRecords.h"

// Opens the gear list on one gear type.
class CharacterMenuGearUIPanelOptions : public UIPanelOptions {
public:
    Online::Server::Models::GearType gearType = Online::Server::Models::GearType::Ball;
};
