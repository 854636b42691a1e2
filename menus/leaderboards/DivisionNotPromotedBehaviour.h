#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "menus/leaderboards/AllDivisionsBehaviour.h"

// The result popup's view for a player who stayed or went down, with the list of all divisions.
class DivisionNotPromotedBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> sameContainer;
    engine::Ref<engine::GameObject> demotedContainer;
    engine::Ref<engine::GameObject> rewardContainer;
    engine::Ref<AllDivisionsBehaviour> allDivisionContainer;

    void Init(bool demoted, bool rewardWaiting);
};
