#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/UIInputBlocker.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "meta/economy/LocalPurchaseFinished.h"
#include "online/models/RequestRecords.h"
#include "online/models/ShopRecords.h"

// Carries out the purchase of one shop item from the screen's request until the shop has been reloaded:
// free items, items paid with the game's currencies, items paid with a rewarded ad, and gems turned into
// the coins a player lacks. It checks that the purchase can start (and opens the right popup or panel when
// it cannot), watches the ad, sends the purchase, raises OnShopItemPurchaseStart and
// OnShopItemPurchasedFinished, shows the rewards and reloads the shop.
//
// One purchase at a time: a request while one runs is dropped without an event or popup. The guard, the
// server-call spinner and the input block of a purchase are released on every way out, a soft reboot and the
// manager's end included. Main thread only.
class PurchaseManager : public PersistentSingleton<PurchaseManager> {
public:
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;
    using ShopItemAdded = Online::Server::Models::ShopItemAdded;
    using LocalPurchaseFinished = ::LocalPurchaseFinished;
    using CanPurchaseResult = ::CanPurchaseResult;
    using BundleProvenience = ::BundleProvenience;
    using WatchRewardedAdResult = ::WatchRewardedAdResult;

    // Ready to take purchases: the player is signed in.
    bool IsLoaded() const;

    // The entry point of every purchase screen.
    void StartPurchase(std::shared_ptr<BaseShopItemModel> item);
    CanPurchaseResult CanPurchase(const BaseShopItemModel& item) const;
    // False without a cost bundle; else whether the inventory can pay it.
    bool CanAffordBundle(const BaseShopItemModel& item) const;
    static bool CanWatchAd();
    // Starts the finish routine with the outcome of the local step.
    void OnLocalPurchaseFinished(std::shared_ptr<LocalPurchaseFinished> options);
    // The player called the purchase off before it started (closed its confirmation):
    // OnShopItemPurchasedFinished with failure reason UserCancelled, and no popup. Ignored while a purchase
    // runs.
    void CancelPurchase(std::shared_ptr<BaseShopItemModel> item);

    // The purchase in progress; null when none runs.
    const std::shared_ptr<BaseShopItemModel>& CurrentPurchasingItem() const { return currentPurchasingItem; }

protected:
    void OnAwake() override {}
    // Stops every routine of the manager and releases what the purchase in progress held.
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    void ClaimFreeItem(const std::shared_ptr<BaseShopItemModel>& item);
    void PurchaseWithIngameItem(const std::shared_ptr<BaseShopItemModel>& item);
    void WatchAd();
    // Opens panel 206 (gold) or 207 (any other currency) with the item's whole price.
    void OfferMissingCurrency(const BaseShopItemModel& item);

    engine::Routine OnLocalPurchaseFinishedRoutine(std::shared_ptr<LocalPurchaseFinished> options);
    engine::Routine CompletePurchaseFlow();
    engine::Routine DelayShopRefresh(float delaySeconds);
    void ShowPurchasedItems(const ShopItemAdded& payload);
    void ShowPurchaseErrorMessage(const LocalPurchaseFinished& options);

    // Spinner requests and the input block, counted so that every show has one hide.
    void ShowLoader(bool lockInput);
    void HideLoader(bool unlockInput);
    void ReleaseLoaders();

    std::shared_ptr<BaseShopItemModel> currentPurchasingItem;
    // Each purchase (and each reset) gets a new number, so an ad that answers late reaches no other purchase.
    std::uint64_t purchaseSerial_ = 0;
    std::vector<std::unique_ptr<ServerCallSpinner>> spinners_;
    engine::Ref<UIInputBlocker> blockedInput_;
};
