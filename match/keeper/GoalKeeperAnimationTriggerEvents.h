#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"

// Takes the animation events of a keeper model's clips: the long dive's sound and the intro's laugh.
class GoalKeeperAnimationTriggerEvents : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static constexpr const char* LongJumpSoundEvent = "GoalkeeperLongJumpSound";
    static constexpr const char* LaughEvent = "GoalKeeperLaugh";

    void GoalkeeperLongJumpSound();
    void GoalKeeperLaugh();

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};
