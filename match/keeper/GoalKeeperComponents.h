#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "match/keeper/GoalKeeperSkills.h"

class FreeKicksGameModeData;
class IKCharUpdater;

// On the root of every keeper model: its animator, its IK updater, the points in its hands that hold a
// caught ball, and the skills that apply to the shot being taken. Main thread only.
class GoalKeeperComponents : public engine::Behaviour {
public:
    // Chosen on first use, then kept for the match.
    std::shared_ptr<const GoalKeeperSkills> _opponentGkConfig;
    std::shared_ptr<const GoalKeeperSkills> _playerGkConfig;
    // The free-kick match model, once the hub and the match initialiser have one; none for other models.
    std::shared_ptr<FreeKicksGameModeData> match;

    // Scene data.
    engine::Ref<engine::Animator> AnimatorReactions;
    engine::Ref<IKCharUpdater> IKUpdater;
    engine::Ref<engine::Transform> CatchParentLeft;
    engine::Ref<engine::Transform> CatchParentRight;  // the one the match uses

    // The skills for the current shot: the simulation's in a simulation scene; otherwise the keeper the
    // local player shoots at while he shoots and his own keeper while the opponent shoots (the opponent's
    // keeper when there is no hub). Without a free-kick match the default skills (logged), and without a
    // skills manager the asset defaults.
    GoalKeeperSkills SkillsConfig();
    float stepSpeed() { return SkillsConfig().stepSpeedMps; }
    float exponentialMinigameSkillincreaseFactor() { return SkillsConfig().exponentialFactorMinigame; }

protected:
    void OnEnable() override;

private:
    engine::Routine FindMatch();
    engine::RoutineHandle finding_;
};
