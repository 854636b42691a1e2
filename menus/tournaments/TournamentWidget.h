#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

// A tournament's arena art: one sprite and one shadow colour per arena id.
class TournamentWidget : public engine::Behaviour {
public:
    // Scene data; the lists are indexed by arena id.
    engine::Ref<engine::Image> arenaImage;
    engine::Ref<engine::Image> shadowImage;
    std::vector<std::string> arenaSprites;
    std::vector<engine::Color> shadowColours;

    // A negative id takes the first entry, one past the list the last; no art at all shows nothing.
    void Init(std::int32_t arenaId);
};
