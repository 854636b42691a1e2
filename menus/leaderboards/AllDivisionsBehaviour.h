#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "menus/leaderboards/DivisionDetailsEntry.h"

// The list of every division, highest first as the configuration lists them lowest first; the player's
// current division uses its own template.
class AllDivisionsBehaviour : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Transform> entryContainer;
    std::string entryBase;
    std::string entryCurrent;

    std::vector<engine::Ref<DivisionDetailsEntry>> entries;

    void Init();
};
