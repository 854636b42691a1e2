/*
 * Shows a hoop's points and plays its hit animation. Score starts a routine that hides the
 * collider's object, records the present look, then fades and grows the hoop in unscaled time
 * before deactivating it. That deactivation brings on OnDisable, which puts back scale, alpha and
 * collider, so the hoop is whole when it is enabled again.
 */
#include "minigames/MultiplierElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/text/CompositeFormat.h"
#include "minigames/MaterialAlpha.h"

namespace {

void SetColliderShown(const engine::Ref<engine::Collider>& collider, bool shown) {
    if (engine::Collider* hoop = collider.Get()) hoop->gameObject()->SetActive(shown);
}

}  // namespace

void MultiplierElement::RecordLook() {
    lookRecorded_ = true;
    if (!meshRenderers.empty() && meshRenderers.front())
        originalAlpha = meshRenderers.front()->material().color().a;
    initialScale = Scaled()->localScale();
}

void MultiplierElement::Start() {
    if (!lookRecorded_) RecordLook();
}

void MultiplierElement::OnEnable() {
    SetMultiplierText();
}

void MultiplierElement::OnDisable() {
    // Before a look is recorded the two fields hold their defaults, which would overwrite the
    // scene's own scale and alpha.
    if (!lookRecorded_) return;
    Scaled()->SetLocalScale(initialScale);
    ChangeColor(originalAlpha);
    SetColliderShown(collider, true);
}

void MultiplierElement::SetMultiplierText() {
    if (engine::Label* label = multiplierTextRef.Get()) label->SetText(engine::Format("{0:F0}", scoreValue));
}

void MultiplierElement::ChangeColor(float alpha) {
    SetMaterialsAlpha(meshRenderers, commonNames, alpha);
}

int MultiplierElement::Score() {
    StartRoutine(FadeAndScaleOnHit());
    return scoreValue;
}

engine::Routine MultiplierElement::FadeAndScaleOnHit() {
    SetColliderShown(collider, false);
    RecordLook();
    const float duration = endAnimationDurationInSeconds;
    float elapsed = 0.0f;
    while (elapsed <= duration) {
        const float f = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
        ChangeColor(1.0f - f);
        // Halfway through (f = 0.5) alpha is 0.5 and the scale twice the recorded one; f = 1 gives
        // three times.
        Scaled()->SetLocalScale(initialScale * (1.0f + 2.0f * f));
        co_await engine::EndOfFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    gameObject()->SetActive(false);
}
