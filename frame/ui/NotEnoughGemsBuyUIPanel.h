#pragma once

#include "frame/ui/BaseUIPanel.h"

// Panel NotEnoughGemsBuyPopup: gem offers for the missing gems. Found with GetPanel and started with
// BareInit; the shop screens derive the real panel, whose set-up picks the out-of-gems offer. This base has
// no set-up and shows the panel at once.
class NotEnoughGemsBuyUIPanel : public BaseUIPanel {
public:
    virtual void BareInit(int amountNeeded);
    int AmountNeeded() const { return amountNeeded_; }

protected:
    int amountNeeded_ = 0;
};
