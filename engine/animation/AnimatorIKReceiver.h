#pragma once

namespace engine {

// Implemented by components that set the IK goals, weights and look-at of the animator on their object.
// Called every frame in the animator's IK pass (when its controller asks for one), after the state machine
// has stepped; set the goals through the animator's IK setters from inside this call.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void OnAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
