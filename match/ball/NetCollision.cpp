/*
 * Forwards a tagged ball's entry to its physics first and then to the match callback.
 */
#include "match/ball/NetCollision.h"

#include "engine/core/GameObject.h"
#include "match/ball/BallCollisionController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/GameplayCallbacks.h"

void NetCollision::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Ball")) return;
    const BallCollisionController* ball = other.GetComponent<BallCollisionController>();
    if (ball == nullptr) return;
    // A ball without a physics controller skips the push, but the callback is still notified.
    if (::BallPhysicsController* physics = ball->BallPhysicsController())
        physics->OnBallInteractionWithNet(RBForce);
    GameplayCallbacks::OnBallNetCollision.NotifyAction();
}
