#pragma once

#include "engine/animation/AnimatorController.h"

namespace engine {

// Implemented by components that take the animation events of the animator on their object (a footstep, a
// keeper's laugh). Each event goes to every such component of the object that is enabled, in component
// order; a component answers whether the event's function name was one of its own.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
