/*
 * Shows the career panel when the gate hands over a container, and reports the button's current
 * position under the career points id.
 */
#include "menus/bars/TopBarCareerButton.h"

#include "engine/ui/RectTransform.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"

void TopBarCareerButton::OnClick() {
    if (BaseUIContainer* container = gate_.Container(UIPanel::CareerMenu, "TopBarCareerButton"))
        container->ShowPanel(UIPanel::CareerMenu);
}

void TopBarCareerButton::OnEnable() {
    RegisterDestination();
}

void TopBarCareerButton::InAnimationFinished() {
    RegisterDestination();
}

void TopBarCareerButton::RegisterDestination() {
    CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance();
    if (animations == nullptr) return;
    // Brings the layout up to date first, so the position read next is not a stale one.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) rect->ForceUpdateRectTransforms();
    animations->SetAnimationDestination(careerPointsCurrencyId, transform()->position());
}
