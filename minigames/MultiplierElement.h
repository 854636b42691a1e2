#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Label.h"

// A score hoop of the curve minigame: worth its points when the predicted path passes it; a hit hoop fades,
// grows and hides, and is whole again the next time its shot comes round.
class MultiplierElement : public engine::Behaviour {
public:
    int scoreValue = 0;
    engine::Ref<engine::Label> multiplierTextRef;  // optional
    engine::Ref<engine::Collider> collider;
    float endAnimationDurationInSeconds = 0.3f;
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    engine::Ref<engine::Transform> scaleElement;
    std::array<std::string, 2> commonNames{"_Color", "_BaseColor"};
    float originalAlpha = 1.0f;
    engine::Vector3 initialScale = engine::Vector3::One();

    // Starts the hit animation and returns the points.
    int Score();
    void SetMultiplierText();
    void ChangeColor(float alpha);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine FadeAndScaleOnHit();
    void RecordLook();
    engine::Transform* Scaled() { return scaleElement ? scaleElement.Get() : transform(); }

    bool lookRecorded_ = false;
};
