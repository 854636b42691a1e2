/*
 * Passes each ball collision to the ball's physics, then announces it, with a further event for
 * gates.
 */
#include "match/ball/BallCollisionController.h"

#include "engine/core/GameObject.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/GameplayCallbacks.h"

void BallCollisionController::OnCollisionEnter(const engine::Collision& collision) {
    if (ballPhysicsController) ballPhysicsController->OnBallCollisionWithObstacle(collision);
    GameplayCallbacks::OnBallCollisionEnter.NotifyAction(collision);
    const engine::GameObject* other = collision.gameObject();
    // Matches part of the tag, case-sensitively, so "GatesLeft" would count too.
    if (other != nullptr && other->tag().find("Gates") != std::string::npos)
        GameplayCallbacks::OnBallHitTheCrossbar.NotifyAction();
}
