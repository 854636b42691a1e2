/*
 * Stores the missing amount first, then asks the container to show the panel.
 */
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"

#include "frame/ui/BaseUIContainer.h"

void NotEnoughCurrencyBuyUIPanel::BareInit(int amountNeeded) {
    amountNeeded_ = amountNeeded;
    if (BaseUIContainer* c = BaseUIContainer::instance()) c->ShowPanel(UIPanel::NotEnoughCurrencyBuyPopup);
}
