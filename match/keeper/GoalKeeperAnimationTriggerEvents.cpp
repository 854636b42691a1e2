/*
 * Matches an animation event's name against two known names and passes it on to the sound manager
 * or the intro controller. A known name counts as handled even when its receiver does not exist;
 * an unknown one returns false.
 */
#include "match/keeper/GoalKeeperAnimationTriggerEvents.h"

#include <string_view>

#include "match/presentation/IntroController.h"
#include "match/sound/InGameSoundManager.h"

void GoalKeeperAnimationTriggerEvents::GoalkeeperLongJumpSound() {
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->OnGoalkeeperLongJump();
}

void GoalKeeperAnimationTriggerEvents::GoalKeeperLaugh() {
    if (IntroController* intro = IntroController::instance()) intro->PlayGoalkeeperLaugh();
}

bool GoalKeeperAnimationTriggerEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    const std::string_view name = event.functionName;
    if (name == LongJumpSoundEvent) {
        GoalkeeperLongJumpSound();
        return true;
    }
    if (name == LaughEvent) {
        GoalKeeperLaugh();
        return true;
    }
    return false;
}
