/*
 * Drives a keeper model by direct calls, outside the turn events: Start loads the chosen model
 * with turn listening off, and the other methods set animator parameters on it. They reach it
 * through the base class's getters, which give null until the load has finished, so an earlier
 * call does nothing.
 */
#include "match/keeper/GoalKeeperActionsPreview.h"

#include "engine/math/Vector3.h"
#include "match/presentation/AnimHashes.h"

std::string GoalKeeperActionsPreview::VariantName(GoalKeeperVariant variant) {
    switch (variant) {
        case GoalKeeperVariant::Gladiator:
            return "Gladiator";
        case GoalKeeperVariant::Gorilla:
            return "Gorilla";
        case GoalKeeperVariant::Human:
            return "Human";
        case GoalKeeperVariant::Samurai:
            return "Samurai";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Gladiator";
}

void GoalKeeperActionsPreview::Start() {
    StartRoutine(LoadKeeper(VariantName(selectedGoalKeeper), false));
}

void GoalKeeperActionsPreview::Intro() {
    if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(AnimHashes::GoalKeeperIntro);
}

void GoalKeeperActionsPreview::ResetGK() {
    if (engine::Animator* animator = KeeperAnimator()) {
        animator->SetInteger(reactionHash, 0);
        animator->SetTrigger(idleTriggerHash);
    }
    if (engine::Transform* model = KeeperTransform()) {
        model->SetLocalPosition(engine::Vector3::Zero());
        // Half a turn about y, so the model faces against its parent's forward axis.
        model->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    }
}

void GoalKeeperActionsPreview::Ready() {
    if (engine::Animator* animator = KeeperAnimator()) {
        animator->SetInteger(reactionHash, 0);
        animator->SetTrigger(readyHash);
    }
}

void GoalKeeperActionsPreview::MoveLeft() {
    // Clears the reaction number first, so that the side step does not start with an earlier
    // reaction still set.
    Ready();
    if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(sideLeftHash);
}

void GoalKeeperActionsPreview::MoveRight() {
    Ready();
    if (engine::Animator* animator = KeeperAnimator()) animator->SetTrigger(sideRightHash);
}
