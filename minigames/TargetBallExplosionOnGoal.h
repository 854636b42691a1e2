#pragma once

#include <memory>
#include <vector>

#include "frame/spine/SceneSingleton.h"
#include "match/ball/BallExplosionOnGoal.h"

class KickEventData;
struct TargetShotResult;

// The targets minigame's celebration of a hit: the goal explosion for a common target, the amazing-goal one
// for the others. Hidden again when the next turn is set up.
class TargetBallExplosionOnGoal : public SceneSingleton<TargetBallExplosionOnGoal> {
public:
    using GoalScoredEffects = BallExplosionOnGoal::GoalScoredEffects;

    std::vector<GoalScoredEffects> goalScoredEffectsList;

    void DisableEffects();
    void OnPlayerShotStarts(std::shared_ptr<KickEventData> kick);
    void OnTargetShotResult(const TargetShotResult& result);

protected:
    void OnAwake() override {}
    void OnEnable() override;
    void OnDisable() override;
};
