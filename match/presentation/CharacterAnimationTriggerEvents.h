#pragma once

#include "engine/animation/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"

// Takes the animation events of a character model: its footsteps sound through the in-match sound manager
// when there is one (in the menus there is none).
class CharacterAnimationTriggerEvents : public engine::Behaviour, public engine::AnimationEventReceiver {
public:
    static constexpr const char* FootstepEvent = "TriggerFootstepSound";

    void TriggerFootstepSound();

    bool OnAnimationEvent(const engine::AnimationEvent& event) override;
};
