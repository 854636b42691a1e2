#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Renderer.h"
#include "engine/tween/AnimationCurve.h"

// The marker in the goal: slides from the aimed point to where the shot will really go, tinted with the
// outcome's colour, then switches itself off. Its parent stays at the origin, so local is world.
class PreciseIndicator : public engine::Behaviour {
public:
    static constexpr const char* ColorProperty = "_BaseColor";

    // Scene data.
    engine::AnimationCurve preciseIndicatorMovementCurve;
    float animTime = 0.5f;
    engine::Ref<engine::Renderer> indicatorRenderer;
    engine::MaterialPropertyBlock indicatorMPB;  // carried
    // The renderer's own copy, so the tint touches no other object.
    std::shared_ptr<engine::Material> materialInstance;

    void ShowPreciseIndicator(engine::Vector3 startPos, engine::Vector3 newPos, float duration);
    void SetColor(engine::Color color);

protected:
    void Awake() override;

private:
    engine::Routine Slide(engine::Vector3 startPos, engine::Vector3 newPos);
};
