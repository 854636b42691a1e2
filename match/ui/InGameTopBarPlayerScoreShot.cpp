/*
 * Animates one round mark by scaling its container in and out and by swapping the state objects
 * inside it. Each animation first kills the tweens on the transform it is about to scale, so a new
 * call replaces a running one.
 */
#include "match/ui/InGameTopBarPlayerScoreShot.h"

#include "engine/tween/Tweens.h"
#include "match/ui/HudObjects.h"

namespace {

void KillTweens(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* go = object.Get()) engine::Tweens::Kill(go->transform());
}

}  // namespace

void InGameTopBarPlayerScoreShot::Awake() {
    hud::SetActive(container, false);
    hud::SetActive(defaultState, true);
    hud::SetActive(successState, false);
    hud::SetActive(failState, false);
}

void InGameTopBarPlayerScoreShot::OnDestroy() {
    KillTweens(container);
    KillTweens(successState);
    KillTweens(failState);
}

// The mark is active at scale zero during the delay, so it takes its place in the row before it
// can be seen.
void InGameTopBarPlayerScoreShot::DoInAnimation(float delay) {
    engine::GameObject* go = container.Get();
    if (go == nullptr) return;
    engine::Transform* t = go->transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::Zero());
    go->SetActive(true);
    // Overshoot, then settle.
    engine::Tweens::Scale(t, 1.5f, 0.3f).SetDelay(delay).SetEase(engine::Ease::OutBack);
    // Starts as the growth ends. With a delay of 0.4 s the mark peaks at 0.7 s and rests at full
    // size at 0.9 s.
    engine::Tweens::Scale(t, 1.0f, 0.2f).SetDelay(delay + 0.3f);
}

// The container stays active at scale zero afterwards; hiding the row is left to the caller.
void InGameTopBarPlayerScoreShot::DoOutAnimation(float delay) {
    engine::GameObject* go = container.Get();
    if (go == nullptr) return;
    go->SetActive(true);
    engine::Tweens::Kill(go->transform());
    engine::Tweens::Scale(go->transform(), 0.0f, 0.2f).SetDelay(delay).SetEase(engine::Ease::InBack);
}

void InGameTopBarPlayerScoreShot::SetResult(bool success) {
    engine::GameObject* state = (success ? successState : failState).Get();
    if (state == nullptr) return;
    engine::Transform* t = state->transform();
    engine::Tweens::Kill(t);
    t->SetLocalScale(engine::Vector3::Zero());
    state->SetActive(true);
    // The default look goes only once the result has reached full size, so the mark is never blank
    // in between.
    engine::Ref<engine::GameObject> shown = defaultState;
    engine::Tweens::Scale(t, 1.0f, 0.2f).SetEase(engine::Ease::OutBack).OnComplete([shown] {
        if (engine::GameObject* go = shown.Get()) go->SetActive(false);
    });
}

void InGameTopBarPlayerScoreShot::ResetResult(float delay) {
    // The default look returns at once, beneath the result that is still shrinking away.
    hud::SetActive(defaultState, true);
    for (const engine::Ref<engine::GameObject>& state : {successState, failState}) {
        engine::GameObject* go = state.Get();
        if (go == nullptr) continue;
        engine::Tweens::Kill(go->transform());
        // Each callback needs its own Ref, since the loop variable is gone when the tween
        // completes.
        engine::Ref<engine::GameObject> hidden = state;
        engine::Tweens::Scale(go->transform(), 0.0f, 0.1f).SetDelay(delay).OnComplete([hidden] {
            if (engine::GameObject* g = hidden.Get()) g->SetActive(false);
        });
    }
}
