#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/AnimationCurve.h"
#include "frame/spine/SceneSingleton.h"
#include "online/models/MatchRecords.h"

class KickEventData;
struct ShotResultData;

// The explosion that celebrates a goal, per result kind and per side (the local player's goals and the
// opponent's). Hidden again when the next turn is set up.
class BallExplosionOnGoal : public SceneSingleton<BallExplosionOnGoal> {
public:
    struct GoalScoredEffects {
        Online::Server::Models::ShotResult goalType = Online::Server::Models::ShotResult::Goal;
        bool localPlayer = true;
        engine::Ref<engine::ParticleSystem> explosion;
        engine::AnimationCurve timeScaleCurve;
        float timeScaleDuration = 0.3f;
    };

    bool disableExplosion = false;
    std::vector<GoalScoredEffects> goalScoredEffectsList;

    // Hides every explosion.
    void DisableEffects();
    // Slows the game down and brings it back along the effect's curve (unscaled time). No goal starts it;
    // it is here for a scene that wants it. Stopped early, it puts the time scale back to 1.
    engine::Routine StopTimeAndBringItBackSlowly(GoalScoredEffects effects);

protected:
    void OnAwake() override {}
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGoalScored(const ShotResultData& shot);
    void OnPlayerShotStarts(std::shared_ptr<KickEventData> kick);
};

// Marks the goal's detection volume; it has no behaviour.
class GoalDetection {};
