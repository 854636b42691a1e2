#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The "VS" of the versus screen: first the badge pops in, then, once the opponent is known, it gives way
// to the second step sliding in from the left.
class LoadingMatchVSText : public engine::Behaviour {
public:
    static constexpr float firstStepOutDuration = 0.15f;

    // Scene data.
    engine::Ref<engine::GameObject> firstStepContainer;
    engine::Ref<engine::GameObject> secondStepContainer;

    void ShowFirstStep(float animationDuration);
    void ShowSecondStep(float animationDuration);

protected:
    void OnEnable() override;
    void OnDisable() override;
};
