/*
 * Shows a spinning, fading ring whose colour and size follow the shot's deflection. Awake gives
 * the ring its own material; IndicateTarget stores the grade colour in startingColor, stops what
 * is still running, and lets SetSize apply the look and start a spin and a fade. Both tweens
 * belong to the ring's transform, so one Kill on it ends them.
 */
#include "match/field/AccuracyIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void AccuracyIndicator::Awake() {
    engine::Transform* ring = indicator.Get();
    engine::Renderer* renderer = ring ? ring->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    indicatorRenderer = renderer;
    if (renderer == nullptr) return;
    // The fade writes the colour repeatedly, so it works on a copy; otherwise other users of the
    // shared material would fade too.
    materialInstance = std::make_shared<engine::Material>(*renderer->sharedMaterial());
    startingColor = materialInstance->GetColor(baseColorPropertyName);
    renderer->SetSharedMaterial(materialInstance);
}

void AccuracyIndicator::OnDestroy() {
    // The spin loops without end, so it has to be killed before the ring goes away.
    if (engine::Transform* ring = indicator.Get()) engine::Tweens::Kill(ring);
}

engine::Color AccuracyIndicator::GradeColor(float deflection) const {
    // The comparisons are strict, so a value on a limit gets the better grade: exactly 1.1f is
    // uncommon, 0.6 is rare.
    if (deflection > 1.1f) return commonColor;
    if (deflection > 0.8f) return uncommonColor;
    if (deflection > 0.55f) return rareColor;
    if (deflection > 0.35f) return epicColor;
    if (deflection > 0.1f) return legendaryColor;
    return torvaleColor;
}

engine::Color AccuracyIndicator::IndicateTarget(engine::Vector3 pos, float deflection) {
    const engine::Color grade = GradeColor(deflection);
    startingColor = grade;
    // Must precede SetSize: an earlier fade left running would keep lowering the alpha and hide
    // the newly shown ring when it completes.
    StopAnimations();
    if (engine::Transform* ring = indicator.Get()) ring->SetLocalPosition(pos);
    SetSize(deflection);
    return grade;
}

void AccuracyIndicator::SetSize(float radius) {
    engine::Transform* ring = indicator.Get();
    if (ring == nullptr) return;
    if (materialInstance) materialInstance->SetColor(baseColorPropertyName, startingColor);
    ring->SetLocalRotation(engine::Quaternion::Identity());
    const float size = radiusMinSize + radius;
    ring->SetLocalScale({size, size, ring->localScale().z});
    ring->gameObject()->SetActive(true);

    // Incremental loops continue from the last angle (240, 480 and so on); restarting at 0 would
    // jump, as 240 degrees is no full turn.
    engine::Tweens::LocalRotate(ring, {0.0f, 0.0f, SpinDegrees}, SpinSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Incremental);

    const std::shared_ptr<engine::Material> material = materialInstance;
    // Without a material there is no fade to hide the ring, so it spins until StopAnimations.
    if (!material) return;
    const engine::Ref<engine::Transform> ringRef(ring);
    engine::Tweens::To([material] { return material->GetColor(baseColorPropertyName).a; },
                       [material](float alpha) {
                           engine::Color color = material->GetColor(baseColorPropertyName);
                           color.a = alpha;
                           material->SetColor(baseColorPropertyName, color);
                       },
                       0.0f, FadeSeconds)
        .SetDelay(FadeDelaySeconds)
        .SetTarget(ring)
        .OnComplete([ringRef] {
            if (engine::Transform* shown = ringRef.Get()) shown->gameObject()->SetActive(false);
        });
}

void AccuracyIndicator::StopAnimations() {
    engine::Transform* ring = indicator.Get();
    if (ring == nullptr) return;
    engine::Tweens::Kill(ring);
    ring->gameObject()->SetActive(false);
}
