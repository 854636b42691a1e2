#pragma once

#include <array>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorIKReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// How a group of IK weights behaves: its state when the updater is enabled, and whether weights move
// towards their targets at SmoothSpeedMultiplier per second instead of jumping.
struct IKUpdaterSettingsBlock {
    bool IsActiveOnEnable = false;
    bool SmoothTransitions = false;
    float SmoothSpeedMultiplier = 1.0f;
};

// One limb pulled towards a target object, with the weights it aims at and the weights applied now.
class IKGoalToObjectMap {
public:
    bool UpdateGoal = false;  // the limb takes part at all
    engine::AvatarIKGoal IKGoalType = engine::AvatarIKGoal::LeftFoot;
    engine::Ref<engine::Transform> GoalObjectTransform;
    float PositionWeight = 1.0f;  // 0..1
    float RotationWeight = 1.0f;  // 0..1
    float positionWeightCurrent = 0.0f;
    float rotationWeightCurrent = 0.0f;

    float PositionWeightCurrent() const { return positionWeightCurrent; }
    float RotationWeightCurrent() const { return rotationWeightCurrent; }
    void SetGoalTransform(engine::Transform* goal) { GoalObjectTransform = goal; }
};

// Sits next to the keeper model's animator and, in every IK pass, pulls the feet and hands towards their
// target objects and turns the head towards a point, each with a weight eased in and out rather than
// switched. The keeper's brain puts the hands on the ball during a save, releases them afterwards and
// keeps the head on the kick spot between shots. Main thread only.
class IKCharUpdater : public engine::Behaviour, public engine::AnimatorIKReceiver {
public:
    // Scene data.
    engine::Ref<engine::Animator> animator;  // this object's own when unset
    IKUpdaterSettingsBlock IKGoalsSettings;  // the four limbs
    IKGoalToObjectMap leftFoot = Limb(engine::AvatarIKGoal::LeftFoot);
    IKGoalToObjectMap rightFoot = Limb(engine::AvatarIKGoal::RightFoot);
    IKGoalToObjectMap leftHand = Limb(engine::AvatarIKGoal::LeftHand);
    IKGoalToObjectMap rightHand = Limb(engine::AvatarIKGoal::RightHand);
    IKUpdaterSettingsBlock LookAtSettings;  // the head
    float LookAtWeightTargetDefault = 0.5f;
    engine::Vector3 LookObj;

    // State.
    std::array<IKGoalToObjectMap*, 4> ikEntries{};  // left foot, right foot, left hand, right hand
    float lookAtWeightCurrent = 0.0f;
    float lookAtWeightTarget = 0.0f;
    float smoothSpeedCache = 1.0f;

    IKGoalToObjectMap& LeftFoot() { return leftFoot; }
    IKGoalToObjectMap& RightFoot() { return rightFoot; }
    IKGoalToObjectMap& LeftHand() { return leftHand; }
    IKGoalToObjectMap& RightHand() { return rightHand; }

    bool IsIKActive() const { return isIKActive; }
    // Without smoothing the limbs' current weights jump to their targets (on) or to 0 (off) at once.
    void SetIsIKActive(bool active);
    void SetIKActive(bool active) { SetIsIKActive(active); }
    bool IsLookAtActive() const { return isLookAtActive; }
    // Without smoothing the current look-at weight jumps to 1 (on) or 0 (off) at once.
    void SetIsLookAtActive(bool active);
    // On: the target weight becomes LookAtWeightTargetDefault.
    void SetLookAtActive(bool active);
    // On: the target weight becomes targetWeight.
    void SetLookAtActive(bool active, float targetWeight);
    // The look-at point changes; the target weight does not.
    void SetLookAtActive(bool active, engine::Vector3 lookObj);
    // Every limb of that kind gets the target.
    void SetIKGoal(engine::AvatarIKGoal goal, engine::Transform* target);
    void SetSmoothSpeedMultiplier(float speed) { IKGoalsSettings.SmoothSpeedMultiplier = speed; }
    void ResetSmoothSpeedMultiplier() { IKGoalsSettings.SmoothSpeedMultiplier = smoothSpeedCache; }

    // The animator's IK pass.
    void OnAnimatorIK(int layerIndex) override;

    // A current weight moves towards its target by at most frame time x multiplier.
    static float Ease(float current, float target, float step);

protected:
    void OnEnable() override;

private:
    static IKGoalToObjectMap Limb(engine::AvatarIKGoal goal) {
        IKGoalToObjectMap limb;
        limb.IKGoalType = goal;
        return limb;
    }
    engine::Animator* TargetAnimator();

    bool isIKActive = false;
    bool isLookAtActive = false;
};
