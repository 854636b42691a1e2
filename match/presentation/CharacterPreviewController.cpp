/*
 * Looks up the animator and the camera's follow body once in Start, then lets each button call
 * either set the animator's state integer or shift the follow offset. Calls made before Start, or
 * with a scene reference missing, do nothing.
 */
#include "match/presentation/CharacterPreviewController.h"

void CharacterPreviewController::Start() {
    if (engine::GameObject* root = characterRoot.Get())
        characterAnimator = root->GetComponentInChildren<engine::Animator>(true);
    if (engine::VirtualCamera* camera = cmvCamera.Get())
        transposer = camera->GetComponent<engine::FollowBody>();
}

void CharacterPreviewController::SetState(int state) {
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetInteger(stateHash, state);
}

// Steps add up: from z -3.0 with a step of 0.5, two GetCloser calls give -2.0.
void CharacterPreviewController::MoveCamera(engine::Vector3 by) {
    if (engine::FollowBody* body = transposer.Get()) body->SetFollowOffset(body->followOffset() + by);
}

void CharacterPreviewController::ToIdleState() {
    SetState(0);
}

void CharacterPreviewController::TestClipState() {
    SetState(1);
}

void CharacterPreviewController::GetCloser() {
    MoveCamera({0.0f, 0.0f, cmvMoveStep});
}

void CharacterPreviewController::GetFurther() {
    MoveCamera({0.0f, 0.0f, -cmvMoveStep});
}

void CharacterPreviewController::GetUpper() {
    MoveCamera({0.0f, cmvMoveStep, 0.0f});
}

void CharacterPreviewController::GetLower() {
    MoveCamera({0.0f, -cmvMoveStep, 0.0f});
}
