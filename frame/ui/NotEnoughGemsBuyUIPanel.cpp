/*
 * Stores the missing gems first, then asks the container to show the panel.
 */
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"

#include "frame/ui/BaseUIContainer.h"

void NotEnoughGemsBuyUIPanel::BareInit(int amountNeeded) {
    amountNeeded_ = amountNeeded;
    if (BaseUIContainer* c = BaseUIContainer::instance()) c->ShowPanel(UIPanel::NotEnoughGemsBuyPopup);
}
