/*
 * Advances the registered animators once per frame from a hook on the animation phase, by scaled
 * or unscaled time as each one's update mode asks. The list holds Ref handles, so an animator
 * destroyed without unregistering turns empty and is swept out at the start of the next step.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace engine {

AnimationSystem::AnimationSystem() : runtime_(&Runtime::Require()) {
    // The hook captures this, so the destructor must remove it.
    hook_ = runtime_->AddPhaseHook(FramePhase::Animation, [this] { Step(); });
}

AnimationSystem::~AnimationSystem() {
    runtime_->RemovePhaseHook(hook_);
}

AnimationSystem& AnimationSystem::Current() {
    return Runtime::Require().Service<AnimationSystem>();
}

void AnimationSystem::Register(Animator* animator) {
    Ref<Animator> ref(animator);
    if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationSystem::Unregister(Animator* animator) {
    std::erase(animators_, Ref<Animator>(animator));
}

void AnimationSystem::Step() {
    std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
    // A copy: receivers may enable or disable animators while they are called.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators) {
        Animator* animator = ref.Get();
        // Checked again here because an earlier animator's receivers may have destroyed or
        // disabled this one.
        if (animator == nullptr || !animator->isActiveAndEnabled()) continue;
        const float dt = animator->updateMode() == AnimatorUpdateMode::UnscaledTime
                             ? runtime_->unscaledDeltaTime()
                             : runtime_->deltaTime();
        animator->Advance(dt);
    }
}

}  // namespace engine
