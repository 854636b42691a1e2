/*
 * Plays a particle effect when a target shot succeeds and hides the whole list when a kick
 * position is selected. Both come in as static events, registered on enable and unregistered on
 * disable, so a disabled component reacts to neither. The target's type picks which entry of the
 * list is shown.
 */
#include "minigames/TargetBallExplosionOnGoal.h"

#include "engine/core/GameObject.h"
#include "match/model/GameplayCallbacks.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/TargetShotResult.h"

void TargetBallExplosionOnGoal::OnEnable() {
    KickControllerMinigameTargets::TargetShotResultEvent
        .Register<&TargetBallExplosionOnGoal::OnTargetShotResult>(this);
    GameplayCallbacks::OnPositionSelected.Register<&TargetBallExplosionOnGoal::OnPlayerShotStarts>(this);
}

void TargetBallExplosionOnGoal::OnDisable() {
    KickControllerMinigameTargets::TargetShotResultEvent
        .Unregister<&TargetBallExplosionOnGoal::OnTargetShotResult>(this);
    GameplayCallbacks::OnPositionSelected.Unregister<&TargetBallExplosionOnGoal::OnPlayerShotStarts>(this);
}

void TargetBallExplosionOnGoal::DisableEffects() {
    for (const GoalScoredEffects& effect : goalScoredEffectsList)
        if (engine::ParticleSystem* explosion = effect.explosion.Get())
            explosion->gameObject()->SetActive(false);
}

void TargetBallExplosionOnGoal::OnPlayerShotStarts(std::shared_ptr<KickEventData>) {
    DisableEffects();
}

void TargetBallExplosionOnGoal::OnTargetShotResult(const TargetShotResult& result) {
    using Online::Server::Models::ShotResult;
    // A miss shows nothing, and neither does a list with fewer than two entries.
    if (!result.success || goalScoredEffectsList.size() < 2) return;
    // Corner and Center both lead to AmazingGoal.
    const ShotResult wanted = result.type == TargetType::Common ? ShotResult::Goal : ShotResult::AmazingGoal;
    for (const GoalScoredEffects& effect : goalScoredEffectsList) {
        if (effect.goalType != wanted) continue;
        if (engine::ParticleSystem* explosion = effect.explosion.Get()) {
            // DisableEffects deactivates the whole object, so it has to be active again before
            // Play.
            explosion->gameObject()->SetActive(true);
            explosion->Play();
        }
        // The first entry of the wanted type ends the search, even when its explosion is gone.
        return;
    }
}
