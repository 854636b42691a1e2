#pragma once

#include <memory>

#include "frame/spine/InstalledInterface.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"

// The one way granted rewards are shown. The menus' reveal installs itself while it lives; until one does,
// the frame's own rewards popup (FrameRewardsReveal) shows them. Main thread only.
class IRewardsReveal : public InstalledInterface<IRewardsReveal> {
public:
    virtual ~IRewardsReveal() = default;

    virtual void Show(std::shared_ptr<BagRewardsPopupOptions> options) = 0;

    // Through the installed reveal, else the frame's own.
    static void ShowRewards(std::shared_ptr<BagRewardsPopupOptions> options);
};
