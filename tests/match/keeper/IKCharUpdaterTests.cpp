/*
 * Drives an IKCharUpdater through engine frames and reads the outcome back from the animator, so
 * both the weights the updater keeps and those it hands on are checked. Each test calls Make
 * first, because the animator, updater and target pointers are null until then, and afterwards
 * switches limbs or the look-at and steps the harness. With smoothing on, a weight moves by
 * multiplier times frame time, so 2 x 0.125 = 0.25 per frame.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "match/keeper/IKCharUpdater.h"
#include "scenes/kit/ModelTemplates.h"

namespace {

using engine::AvatarIKGoal;
using engine::Vector3;

// An animator with an IK pass and the updater beside it, on frames of 0.125 s.
class IKCharUpdaterTest : public ::testing::Test {
protected:
    // The model stays inactive until the controller, settings and target are in place, and no
    // frame runs before that. Both hands take part, but only the left one is given the ball as its
    // target.
    void Make(bool smooth, float multiplier = 2.0f) {
        engine::GameObject* model = engine::GameObject::Create("Model");
        model->SetActive(false);
        animator = model->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(scenes::GoalKeeperAnimatorController());
        ik = model->AddComponent<IKCharUpdater>();
        ik->IKGoalsSettings = {false, smooth, multiplier};
        ik->LookAtSettings = {false, smooth, multiplier};
        ik->leftHand.UpdateGoal = true;
        ik->rightHand.UpdateGoal = true;
        target = engine::GameObject::Create("Ball")->transform();
        target->SetPosition({1.0f, 2.0f, 3.0f});
        ik->SetIKGoal(AvatarIKGoal::LeftHand, target);
        model->SetActive(true);
    }
    float Weight(AvatarIKGoal goal) const { return animator->GetIKPositionWeight(goal); }

    engine::testing::Harness harness{0.125f};
    engine::Animator* animator = nullptr;
    IKCharUpdater* ik = nullptr;
    engine::Transform* target = nullptr;
};

TEST_F(IKCharUpdaterTest, WithoutSmoothingTheLimbsSwitchAtOnce) {
    Make(false);
    ik->leftHand.PositionWeight = 0.8f;
    ik->SetIKActive(true);
    // The updater's own weight jumps inside the call, while the animator is read only after a
    // frame has passed the weight on.
    EXPECT_FLOAT_EQ(ik->leftHand.PositionWeightCurrent(), 0.8f);
    harness.Step();
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 0.8f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1.0f, 2.0f, 3.0f));
    ik->SetIKActive(false);
    EXPECT_FLOAT_EQ(ik->leftHand.PositionWeightCurrent(), 0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 0.0f);
}

TEST_F(IKCharUpdaterTest, ATargetWeightOfZeroFadesOutAtTheMultiplier) {
    Make(true, 2.0f);
    ik->SetIKActive(true);
    harness.StepFrames(4);  // 0.25 per frame up to 1
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 1.0f);
    // The keeper's release: the hands stay active, their targets drop.
    ik->leftHand.PositionWeight = 0.0f;
    harness.Step();
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 0.75f);
    // At 4 a frame moves 4 x 0.125 = 0.5, so 0.75 falls to 0.25 and the next step stops at 0
    // instead of reaching -0.25.
    ik->SetSmoothSpeedMultiplier(4.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 0.25f);
    harness.Step();
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftHand), 0.0f);
    ik->ResetSmoothSpeedMultiplier();
    EXPECT_FLOAT_EQ(ik->IKGoalsSettings.SmoothSpeedMultiplier, 2.0f);
}

TEST_F(IKCharUpdaterTest, ALimbThatTakesNoPartIsNeverTouched) {
    Make(false);
    ik->leftFoot.UpdateGoal = false;
    // Having a target must not enlist a limb whose UpdateGoal is off: its position stays at the
    // default, not the ball's.
    ik->leftFoot.GoalObjectTransform = target;
    ik->SetIKActive(true);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::LeftFoot), 0.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftFoot), Vector3());
    EXPECT_FLOAT_EQ(Weight(AvatarIKGoal::RightHand), 1.0f);
}

TEST_F(IKCharUpdaterTest, TheLookAtEasesToItsTargetAndAPointAloneKeepsTheTarget) {
    Make(true, 2.0f);
    ik->SetLookAtActive(true, 0.5f);
    ik->SetLookAtActive(true, Vector3(0.0f, 1.0f, 5.0f));
    EXPECT_FLOAT_EQ(ik->lookAtWeightTarget, 0.5f);
    harness.Step();
    EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.25f);
    EXPECT_EQ(animator->lookAt().position, Vector3(0.0f, 1.0f, 5.0f));
    // The first of these frames reaches 0.5; the other two show that the weight holds at its
    // target.
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.5f);
    ik->SetLookAtActive(true);  // the default target
    EXPECT_FLOAT_EQ(ik->lookAtWeightTarget, ik->LookAtWeightTargetDefault);
    ik->SetIsLookAtActive(false);
    // No frame ran with the default target, so the fade starts from 0.5 and takes two frames of
    // 0.25.
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(animator->lookAt().weight, 0.0f);
}

}  // namespace
