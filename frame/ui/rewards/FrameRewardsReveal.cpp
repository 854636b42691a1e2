/*
 * Routes granted rewards to the installed reveal or, without one, to a shared default. The default
 * splits them by content: plain currencies go to the counter animation, anything else to the
 * rewards panel. Each branch raises its own global event, whether or not the scene can show the
 * rewards.
 */
#include "frame/ui/rewards/FrameRewardsReveal.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

void IRewardsReveal::ShowRewards(std::shared_ptr<BagRewardsPopupOptions> options) {
    IRewardsReveal* reveal = Instance();
    (reveal != nullptr ? *reveal : FrameRewardsReveal::Default()).Show(std::move(options));
}

FrameRewardsReveal& FrameRewardsReveal::Default() {
    static FrameRewardsReveal reveal;
    return reveal;
}

void FrameRewardsReveal::Show(std::shared_ptr<BagRewardsPopupOptions> options) {
    if (!options || !options->multipleRewards || options->multipleRewards->currencyRewards.empty()) return;
    const Online::Server::Models::CurrencyRewards* rewards = options->multipleRewards.get();
    if (BagsProfileExtensions::ContainsOnlyGenericCurrencies(rewards)) {
        const std::optional<std::vector<Online::Server::Models::CurrencyValue>> totals =
            BagsProfileExtensions::GetTotalCurrencies(rewards);
        if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance();
            animations && totals)
            animations->AnimateCurrencies(*totals);
        // Raised even when there is no animation manager or no totals, so listeners do not depend
        // on the animation.
        GlobalCallbacks::OnCurrencyPurchaseFinished.NotifyAction();
        return;
    }
    // Listeners are told before the panel opens and also when there is none. They get a plain
    // pointer; the shared options held by this call keep it valid while they run.
    GlobalCallbacks::OnBundleItemsReceived.NotifyAction(options.get());
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container != nullptr && container->IsPanelSupported(UIPanel::BagRewardsPopup)) {
        container->ShowPanel(UIPanel::BagRewardsPopup, options);
        return;
    }
    engine::Log::Info("Rewards granted; this scene has no rewards panel to show them");
}
