/*
 * Fetches the object's animator at start and triggers it when something tagged "Ball" enters.
 */
#include "minigames/TargetHit.h"

#include "engine/core/GameObject.h"

void TargetHit::Start() {
    animator = GetComponent<engine::Animator>();
}

void TargetHit::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject()->tag() != "Ball") return;
    if (engine::Animator* hit = animator.Get()) hit->SetTrigger("Hit");
}
