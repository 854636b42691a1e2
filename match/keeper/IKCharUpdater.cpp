/*
 * Applies the keeper's limb and look-at weights to the animator. The setters only store switches,
 * targets and points, and without smoothing also set the current weights at once. The animator
 * then calls OnAnimatorIK, which with smoothing moves the current weights through Ease and hands
 * weights and targets to the animator. OnEnable must have run first, because it fills the limb
 * list that this pass walks.
 */
#include "match/keeper/IKCharUpdater.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

// The last step lands exactly on the target, so a weight neither overshoots nor swings around it:
// from 0 to 1 with step 0.3 it goes 0.3, 0.6, 0.9, 1.
float IKCharUpdater::Ease(float current, float target, float step) {
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

void IKCharUpdater::OnEnable() {
    // These point at this object's own members, so a copied updater would hold pointers into the
    // original until its own OnEnable.
    ikEntries = {&leftFoot, &rightFoot, &leftHand, &rightHand};
    SetIsIKActive(IKGoalsSettings.IsActiveOnEnable);
    isLookAtActive = LookAtSettings.IsActiveOnEnable;
    if (!LookAtSettings.SmoothTransitions) lookAtWeightCurrent = isLookAtActive ? 1.0f : 0.0f;
    // Taken at each enable, so ResetSmoothSpeedMultiplier returns to the speed of the last enable.
    smoothSpeedCache = IKGoalsSettings.SmoothSpeedMultiplier;
}

void IKCharUpdater::SetIsIKActive(bool active) {
    isIKActive = active;
    if (IKGoalsSettings.SmoothTransitions) return;
    for (IKGoalToObjectMap* limb : {&leftFoot, &rightFoot, &leftHand, &rightHand}) {
        limb->positionWeightCurrent = active ? limb->PositionWeight : 0.0f;
        limb->rotationWeightCurrent = active ? limb->RotationWeight : 0.0f;
    }
}

void IKCharUpdater::SetIsLookAtActive(bool active) {
    isLookAtActive = active;
    if (!LookAtSettings.SmoothTransitions) lookAtWeightCurrent = active ? 1.0f : 0.0f;
}

void IKCharUpdater::SetLookAtActive(bool active) {
    SetIsLookAtActive(active);
    if (active) lookAtWeightTarget = LookAtWeightTargetDefault;
}

void IKCharUpdater::SetLookAtActive(bool active, float targetWeight) {
    SetIsLookAtActive(active);
    if (active) lookAtWeightTarget = targetWeight;
}

// lookAtWeightTarget starts at 0, so with smoothing the head stays unturned until that weight has
// been raised, for example by another overload.
void IKCharUpdater::SetLookAtActive(bool active, engine::Vector3 lookObj) {
    LookObj = lookObj;
    SetIsLookAtActive(active);
}

void IKCharUpdater::SetIKGoal(engine::AvatarIKGoal goal, engine::Transform* target) {
    for (IKGoalToObjectMap* limb : {&leftFoot, &rightFoot, &leftHand, &rightHand})
        if (limb->IKGoalType == goal) limb->SetGoalTransform(target);
}

engine::Animator* IKCharUpdater::TargetAnimator() {
    if (!animator) animator = GetComponent<engine::Animator>();
    return animator.Get();
}

void IKCharUpdater::OnAnimatorIK(int /*layerIndex*/) {
    engine::Animator* target = TargetAnimator();
    if (target == nullptr) return;
    const float limbStep = engine::Time::deltaTime() * IKGoalsSettings.SmoothSpeedMultiplier;
    for (IKGoalToObjectMap* limb : ikEntries) {
        // A limb left out here neither eases nor sends its weights.
        if (limb == nullptr || !limb->UpdateGoal) continue;
        const bool smooth = IKGoalsSettings.SmoothTransitions;
        // Switching off only changes the aim to 0, so with smoothing the limb fades out over
        // several passes.
        const float positionAim = isIKActive ? limb->PositionWeight : 0.0f;
        const float rotationAim = isIKActive ? limb->RotationWeight : 0.0f;
        if (smooth) {
            limb->positionWeightCurrent = Ease(limb->positionWeightCurrent, positionAim, limbStep);
            limb->rotationWeightCurrent = Ease(limb->rotationWeightCurrent, rotationAim, limbStep);
        }
        target->SetIKPositionWeight(limb->IKGoalType, limb->positionWeightCurrent);
        target->SetIKRotationWeight(limb->IKGoalType, limb->rotationWeightCurrent);
        // Only an active limb follows its target; without a target it gets its weights alone.
        if (isIKActive) {
            if (const engine::Transform* goal = limb->GoalObjectTransform.Get()) {
                target->SetIKPosition(limb->IKGoalType, goal->position());
                target->SetIKRotation(limb->IKGoalType, goal->rotation());
            }
        }
    }

    // At 0.02 s per frame and a multiplier of 5 the step is 0.1, about ten passes from 0 to 1.
    const float headStep = engine::Time::deltaTime() * LookAtSettings.SmoothSpeedMultiplier;
    if (isLookAtActive) {
        target->SetLookAtPosition(LookObj);
        if (LookAtSettings.SmoothTransitions)
            lookAtWeightCurrent = Ease(lookAtWeightCurrent, lookAtWeightTarget, headStep);
    } else if (LookAtSettings.SmoothTransitions) {
        lookAtWeightCurrent = Ease(lookAtWeightCurrent, 0.0f, headStep);
    }
    target->SetLookAtWeight(lookAtWeightCurrent);
}
