/*
 * Runs one coroutine that drives a material's shine properties. OnEnable picks the material from a
 * renderer or else an image, then starts the routine, which gives up at once if neither gave one.
 * StartShine and StopShine share shineRoutine, so at most one sweep writes to the material.
 */
#include "match/ball/EdgeShineScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "frame/spine/TimeUtils.h"

void EdgeShineScript::OnEnable() {
    shineLocationId = "_ShineLocation";
    shineColorId = "_ShineColor";
    shinePowerId = "_ShinePower";
    shineWidthId = "_ShineWidth";
    if (engine::Renderer* renderer = GetComponent<engine::Renderer>()) {
        myRenderer = renderer;
        renderer->material();  // the renderer's own copy from now on
        material = renderer->sharedMaterial();
    } else if (const engine::Image* image = GetComponent<engine::Image>()) {
        material =
            std::make_shared<engine::Material>(image->material().empty() ? "UI-Default" : image->material());
    }
    StartShine(preShineDelay);
}

void EdgeShineScript::StartShine(float /*delay*/) {
    // The old routine is stopped first, or two sweeps would write the same location.
    if (shineRoutine.IsRunning()) StopRoutine(shineRoutine);
    shineRoutine = StartRoutine(Shine());
}

void EdgeShineScript::StopShine() {
    if (!shineRoutine) return;
    if (shineRoutine.IsRunning()) StopRoutine(shineRoutine);
    if (material) material->SetFloat(shineLocationId, 0.0f);
    shineRoutine = {};
}

engine::Routine EdgeShineScript::Shine() {
    if (!material) co_return;
    // Zero power and width hide the shine during the first delay.
    material->SetFloat(shinePowerId, 0.0f);
    material->SetFloat(shineWidthId, 0.0f);
    co_await engine::WaitSeconds{preShineDelay};
    material->SetColor(shineColorId, shineColor);
    material->SetFloat(shinePowerId, ShinePower);
    material->SetFloat(shineWidthId, shineWidth);
    while (true) {
        float i = 0.0f;
        while (i <= 1.0f) {
            // A duration of zero or less adds 2, which ends the sweep after one frame.
            i += shineDuration > 0.0f
                     ? TimeUtils::UnscaledDeltaTime() * engine::Time::timeScale() / shineDuration
                     : 2.0f;
            // With the linear curve, i = 0.5 gives location 0.5 and i = 1 gives 1.35, beyond the
            // 0..1 surface.
            material->SetFloat(shineLocationId,
                               -0.35f + 1.7f * engine::Mathf::Clamp01(shineCurve.Evaluate(i)));
            // This wait gives up the frame in each sweep, so looping with zero delays cannot hang.
            co_await engine::EndOfFrame{};
        }
        co_await engine::WaitSeconds{RepeatDelay};
        if (!LoopShine) co_return;
    }
}
