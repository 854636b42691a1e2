/*
 * Switches one shot's scene objects on and off, passes its goal variant to the gates and gathers
 * its hoops from a parent's children. Each enabling of the component refills the hoop list, and
 * SetEnabled reaches only the hoops listed at that moment.
 */
#include "minigames/CurveShotElement.h"

#include "engine/core/GameObject.h"
#include "match/field/GatesController.h"

void CurveShotElement::SetEnabled(bool enabled) {
    for (const auto& ref : multiplierElementsList)
        if (MultiplierElement* hoop = ref.Get()) hoop->gameObject()->SetActive(enabled);
    if (engine::Transform* walls = wallElementsParent.Get()) walls->gameObject()->SetActive(enabled);
}

void CurveShotElement::ActivateSpecialGateVariant() {
    if (GatesController* gates = GatesController::instance())
        if (GateVariant* variant = activeGateVariant.Get()) gates->SetGateVariantTrigger(variant);
}

void CurveShotElement::PopulateMultiplierElementsDynamically() {
    // Emptied first, so repeated enabling lists no hoop twice; without a parent the list stays
    // empty.
    multiplierElementsList.clear();
    const engine::Transform* parent = multiplierParent.Get();
    if (parent == nullptr) return;
    for (engine::Transform* child : parent->children())
        if (MultiplierElement* hoop = child->gameObject()->GetComponent<MultiplierElement>())
            multiplierElementsList.emplace_back(hoop);
}
