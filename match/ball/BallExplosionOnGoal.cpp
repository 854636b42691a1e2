/*
 * Plays the particle effect that fits a goal's kind and side, and hides the effects when a kick
 * position is selected. Both triggers come through GameplayCallbacks while the component is
 * enabled. The list is searched in order and the first fitting entry ends the search, even if it
 * has no explosion.
 */
#include "match/ball/BallExplosionOnGoal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"

void BallExplosionOnGoal::OnEnable() {
    GameplayCallbacks::OnShotResult.Register<&BallExplosionOnGoal::OnGoalScored>(this);
    GameplayCallbacks::OnPositionSelected.Register<&BallExplosionOnGoal::OnPlayerShotStarts>(this);
}

void BallExplosionOnGoal::OnDisable() {
    GameplayCallbacks::OnShotResult.Unregister<&BallExplosionOnGoal::OnGoalScored>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&BallExplosionOnGoal::OnPlayerShotStarts>(this);
}

void BallExplosionOnGoal::DisableEffects() {
    for (const GoalScoredEffects& effects : goalScoredEffectsList)
        if (effects.explosion) effects.explosion->gameObject()->SetActive(false);
}

void BallExplosionOnGoal::OnPlayerShotStarts(std::shared_ptr<KickEventData> /*kick*/) {
    DisableEffects();
}

void BallExplosionOnGoal::OnGoalScored(const ShotResultData& shot) {
    if (!Online::Server::Models::ShotResultExtensions::IsGoal(shot.shotResult) || disableExplosion) return;
    const bool local = shot.IsLocalPlayer();
    for (const GoalScoredEffects& effects : goalScoredEffectsList) {
        if (effects.goalType != shot.shotResult || effects.localPlayer != local) continue;
        if (effects.explosion) {
            effects.explosion->gameObject()->SetActive(true);
            effects.explosion->Play();
        }
        return;
    }
}

namespace {

// Puts the normal speed back however the slow-down ends (finished, stopped or destroyed with its object).
// (At the engine's own shutdown there is nothing left to restore.)
struct TimeScaleRestore {
    ~TimeScaleRestore() {
        if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->SetTimeScale(1.0f);
    }
};

}  // namespace

engine::Routine BallExplosionOnGoal::StopTimeAndBringItBackSlowly(GoalScoredEffects effects) {
    // Written as a negation so that a NaN duration also ends here, before the time scale is
    // touched.
    if (!(effects.timeScaleDuration > 0.05f)) co_return;
    // Created after the early exit, so only a run that changes the scale puts it back.
    const TimeScaleRestore restore;
    float elapsed = 0.0f;
    while (elapsed <= effects.timeScaleDuration) {
        const float shape =
            engine::Mathf::Clamp01(effects.timeScaleCurve.Evaluate(elapsed / effects.timeScaleDuration));
        // The curve value 0 gives a tenth of normal speed, 0.5 gives 0.55 and 1 gives full speed.
        engine::Time::SetTimeScale(0.1f + 0.9f * shape);
        co_await engine::NextFrame{};
        // Scaled time would slow down with the game: at a scale of 0.1, a 0.3 s effect would last
        // about 3 s.
        elapsed += engine::Time::unscaledDeltaTime();
    }
}
