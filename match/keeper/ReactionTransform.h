#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "match/keeper/GoalKeeperReaction.h"

// On a reach centre: the save reaction it belongs to. The keeper builds his reaction list from these.
class ReactionTransform : public engine::Behaviour {
public:
    std::shared_ptr<GoalKeeperReaction> reaction;

    const std::shared_ptr<GoalKeeperReaction>& Reaction() const { return reaction; }
    void LoadReaction(std::shared_ptr<GoalKeeperReaction> loaded) { reaction = std::move(loaded); }
};
