#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "match/field/GateVariant.h"
#include "minigames/MultiplierElement.h"

// One shot of a curve level: its kick spot, its wall pieces, its goal variant and its hoops.
class CurveShotElement : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> multiplierParent;
    std::vector<engine::Ref<MultiplierElement>> multiplierElementsList;
    engine::Ref<engine::Transform> kickPosition;
    engine::Ref<engine::Transform> wallElementsParent;
    engine::Ref<GateVariant> activeGateVariant;

    engine::Transform* KickPosition() const { return kickPosition.Get(); }
    // Shows or hides the shot's hoops and wall pieces.
    void SetEnabled(bool enabled);
    void ActivateSpecialGateVariant();
    void PopulateMultiplierElementsDynamically();

protected:
    void Awake() override { SetEnabled(false); }
    void OnEnable() override { PopulateMultiplierElementsDynamically(); }
};
