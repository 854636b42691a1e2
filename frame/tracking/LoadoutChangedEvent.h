#pragma once

#include <cstdint>
#include <string>

#include "frame/tracking/EventObject.h"

// A saved change of the equipped character, ball or shoe, with the level of each ("loadout_changed").
class LoadoutChangedEvent : public EventObject {
public:
    std::string character_id;
    std::int32_t character_level = 0;
    std::string football_id;
    std::int32_t football_level = 0;
    std::string shoe_id;
    std::int32_t shoe_level = 0;
};
