/*
 * Moves and tints the marker for one kick at a time. ShowPreciseIndicator activates the object and
 * starts Slide, which places the marker frame by frame and deactivates it at the end.
 */
#include "match/presentation/PreciseIndicator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

void PreciseIndicator::Awake() {
    if (engine::Renderer* renderer = indicatorRenderer.Get()) {
        // Called for its effect: it gives the renderer its own copy, which sharedMaterial() then
        // returns.
        renderer->material();
        materialInstance = renderer->sharedMaterial();
    }
}

void PreciseIndicator::SetColor(engine::Color color) {
    // Repeats the lookup so that a tint set before Awake still lands.
    if (!materialInstance)
        if (engine::Renderer* renderer = indicatorRenderer.Get()) {
            renderer->material();
            materialInstance = renderer->sharedMaterial();
        }
    if (materialInstance) materialInstance->SetColor(ColorProperty, color);
}

void PreciseIndicator::ShowPreciseIndicator(engine::Vector3 startPos, engine::Vector3 newPos,
                                            float duration) {
    animTime = duration;
    gameObject()->SetActive(true);
    // One slide per kick: a new kick restarts the marker.
    StopAllRoutines();
    StartRoutine(Slide(startPos, newPos));
}

engine::Routine PreciseIndicator::Slide(engine::Vector3 startPos, engine::Vector3 newPos) {
    float t = 0.0f;
    while (t <= animTime) {
        // A zero duration takes the curve's end value, so the single pass puts the marker at
        // newPos without dividing by zero.
        const float f = engine::Mathf::Clamp01(
            preciseIndicatorMovementCurve.Evaluate(animTime > 0.0f ? t / animTime : 1.0f));
        transform()->SetLocalPosition(startPos + (newPos - startPos) * f);
        co_await engine::EndOfFrame{};
        t += engine::Time::deltaTime();
    }
    gameObject()->SetActive(false);
}
