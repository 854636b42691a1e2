#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// A character's level as one badge object per level: level n shows the n-th badge only; 0, or a level
// past the last badge, shows none.
class CharacterLevelBadge : public engine::Behaviour {
public:
    // Scene data, level 1 first.
    std::vector<engine::Ref<engine::GameObject>> badges;

    void SetBadge(int level);
};
