#pragma once

#include <memory>

#include "frame/ui/rewards/IRewardsReveal.h"

// The frame's rewards popup, used while no menu reveal is installed. Rewards made only of plain currencies
// fly to the counters and raise OnCurrencyPurchaseFinished; anything else is announced with
// OnBundleItemsReceived and opens the bag rewards panel of the scene's container, when it has one. Options
// without rewards show nothing.
class FrameRewardsReveal final : public IRewardsReveal {
public:
    void Show(std::shared_ptr<BagRewardsPopupOptions> options) override;

    static FrameRewardsReveal& Default();
};
