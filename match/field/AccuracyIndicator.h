#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

// The ring shown on the goal at a computed shot's aim point: as wide as the ball may stray from it, coloured
// by how far in six grades, spinning, and fading out after a moment. The kick controller tints the precise
// aim marker with the same colour. The ring's own axis is its local z (it faces the kick spot).
class AccuracyIndicator : public engine::Behaviour {
public:
    static constexpr const char* baseColorPropertyName = "_BaseColor";
    static constexpr float SpinDegrees = 240.0f;  // per repetition
    static constexpr float SpinSeconds = 2.0f;
    static constexpr float FadeDelaySeconds = 0.75f;
    static constexpr float FadeSeconds = 0.175f;

    // Scene data.
    engine::Ref<engine::Transform> indicator;  // the ring, with its renderer
    float radiusMinSize = 1.0f;                // added to the deflection for the ring's scale
    engine::Color commonColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color uncommonColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color rareColor{0.0f, 1.0f, 1.0f, 1.0f};
    engine::Color epicColor{1.0f, 0.0f, 1.0f, 1.0f};
    engine::Color legendaryColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color torvaleColor{0.0f, 0.0f, 0.0f, 0.0f};

    engine::Ref<engine::Renderer> indicatorRenderer;
    // The ring's own copy of its material, made when the component wakes.
    std::shared_ptr<engine::Material> materialInstance;
    engine::Color startingColor;

    // Hides the ring and stops its animations (each turn's set-up).
    void InitKick() { StopAnimations(); }
    // Shows the ring at the aim point for the deflection (metres) and returns its grade colour: above 1.1
    // common, above 0.8 uncommon, above 0.55 rare, above 0.35 epic, above 0.1 legendary, else the top grade.
    engine::Color IndicateTarget(engine::Vector3 pos, float deflection);
    // Sizes, shows and animates the ring.
    void SetSize(float radius);
    void StopAnimations();

    engine::Color GradeColor(float deflection) const;

protected:
    void Awake() override;
    void OnDestroy() override;
};
