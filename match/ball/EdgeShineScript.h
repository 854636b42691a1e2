#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AnimationCurve.h"

// Sweeps a shine across its object's own copy of its material (a renderer's, or a UI image's), after a
// delay and then again after a pause while it loops.
class EdgeShineScript : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> material;  // the object's own copy
    engine::RoutineHandle shineRoutine;
    engine::Ref<engine::Renderer> myRenderer;
    engine::Color shineColor = engine::Color::White();
    float ShinePower = 0.1f;  // 0..1
    float shineWidth = 0.4f;  // 0..1
    std::string shineLocationId, shineColorId, shinePowerId, shineWidthId;
    engine::AnimationCurve shineCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float preShineDelay = 0.0f;  // game seconds
    bool LoopShine = true;
    float RepeatDelay = 0.0f;  // game seconds
    float shineDuration = 10.0f;

    // Restarts the shine (the shine's own preShineDelay is the wait used).
    void StartShine(float delay);
    // Stops a running shine and puts the shine back to the start of the surface.
    void StopShine();

protected:
    void OnEnable() override;

private:
    engine::Routine Shine();
};
