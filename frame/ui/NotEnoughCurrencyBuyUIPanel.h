#pragma once

#include "frame/ui/BaseUIPanel.h"

// Panel NotEnoughCurrencyBuyPopup: the missing coins, offered for gems. The frame's error handling finds it
// with GetPanel and calls BareInit; the shop screens derive the real panel, whose set-up asks the server for
// the gem price before it shows. This base has no set-up to wait for and shows the panel at once.
class NotEnoughCurrencyBuyUIPanel : public BaseUIPanel {
public:
    virtual void BareInit(int amountNeeded);
    int AmountNeeded() const { return amountNeeded_; }

protected:
    int amountNeeded_ = 0;
};
