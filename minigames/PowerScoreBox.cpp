/*
 * Drives a box's animator, with a random idle offset on waking and an explode or fail trigger
 * later, and destroys the box a set time after its first score.
 */
#include "minigames/PowerScoreBox.h"

#include "engine/core/GameObject.h"
#include "match/field/MatchStreams.h"

namespace {

engine::Routine DestroyAfter(engine::Ref<engine::GameObject> box, float seconds) {
    co_await engine::WaitSeconds{seconds};
    if (engine::GameObject* object = box.Get()) engine::Destroy(object);
}

}  // namespace

void PowerScoreBox::Awake() {
    const float phase = MatchStreams::Of(MatchRandomStream::Effects, fallbackPhase_).Range(0.0f, 1.0f);
    if (engine::Animator* idle = animator.Get()) idle->SetFloat("StartOffset", phase);
}

int PowerScoreBox::Score() {
    if (engine::Animator* box = animator.Get()) box->SetTrigger("Explode");
    // A repeated call sets the trigger and returns 1 again, but starts no second destruction.
    if (!scored_) {
        scored_ = true;
        StartRoutine(DestroyAfter(gameObject(), explodeAnimTime));
    }
    return 1;
}

void PowerScoreBox::Repel() {
    if (engine::Animator* box = animator.Get()) box->SetTrigger("Fail");
}
