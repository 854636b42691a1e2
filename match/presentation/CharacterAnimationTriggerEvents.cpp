/*
 * Answers animation events by function name: the footstep event counts as handled even when no
 * sound manager exists, and other names return false.
 */
#include "match/presentation/CharacterAnimationTriggerEvents.h"

#include "match/sound/InGameSoundManager.h"

void CharacterAnimationTriggerEvents::TriggerFootstepSound() {
    if (InGameSoundManager* sounds = InGameSoundManager::instance()) sounds->PlayCharacterFootstepSound();
}

bool CharacterAnimationTriggerEvents::OnAnimationEvent(const engine::AnimationEvent& event) {
    if (event.functionName != FootstepEvent) return false;
    TriggerFootstepSound();
    return true;
}
