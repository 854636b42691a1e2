#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

// The result popup's promoted view: the old and the new division and whether a reward waits.
class DivisionPromotedBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Label> newDivision;
    engine::Ref<engine::GameObject> reward;
    engine::Ref<engine::Image> divisionIcon;
    engine::Ref<engine::Image> oldDivisionIcon;
    std::vector<engine::Sprite> divisionIconSprites;
    bool haveReward = false;

    void Init(std::int32_t previousDivisionId, std::int32_t divisionId, bool rewardWaiting);
};
