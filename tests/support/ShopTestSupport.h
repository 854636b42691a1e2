#pragma once

#include "menus/home/MainMenuUIContainer.h"
#include "meta/economy/PurchaseManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {

// The shipped menu against the stand-in with the test's clock, the returning player (1,250 gold, 85 gems),
// with the waits the shop's screens need.
class ShopE2E : public EconomyE2E {
protected:
    void ReachTheMenu() {
        ReachMenu();
        ASSERT_TRUE(RunUntil([] { return Menu() && !Menu()->IsShowingStartingPanels(); }, 600));
        Frames(30);
    }
    static MainMenuUIContainer* Menu() { return MainMenuUIContainer::Menu(); }
    static bool Open(UIPanel panel) { return Menu()->IsOpen(panel); }
    // No purchase runs and no spinner is up.
    bool PurchaseDone() {
        return RunUntil(
            [] {
                const PurchaseManager* purchases = PurchaseManager::instance();
                return purchases && !purchases->CurrentPurchasingItem() && SpinnerRequests() == 0;
            },
            1200);
    }
    // Frames that wait for the replies in flight.
    void Answered(int frames = 120) {
        for (int i = 0; i < frames; ++i) Run();
    }
    // Closes every reveal a purchase shows.
    void DismissReveals() {
        for (int i = 0; i < 60 && Open(UIPanel::BagRewardsPopup); ++i) {
            if (auto* reveal = Menu()->GetPanel<BaseUIPanel>(UIPanel::BagRewardsPopup))
                reveal->OnCloseButtonClick();
            Frames(20);
        }
    }
};

}  // namespace economy_test
