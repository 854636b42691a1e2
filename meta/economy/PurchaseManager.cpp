/*
 * Takes a shop item from a screen's request to a reloaded shop, one purchase at a time.
 * StartPurchase checks the item and sets currentPurchasingItem as the guard; the local step that
 * follows (an ad for ad items, nothing for free and currency items) ends in
 * OnLocalPurchaseFinished. The routine started there chooses the server request by purchase type,
 * deals with the reply and hands over to CompletePurchaseFlow, which reloads the shop before it
 * frees the guard and the spinner. purchaseSerial_ ties an ad's callback to the purchase that
 * asked for it.
 */
#include "meta/economy/PurchaseManager.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/NotEnoughCurrencyBuyUIPanel.h"
#include "frame/ui/NotEnoughCurrencyPopupOptions.h"
#include "frame/ui/NotEnoughGemsBuyUIPanel.h"
#include "frame/ui/UIPanel.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "meta/economy/InventoryManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "online/AsyncResponseHandler.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"
#include "online/ProfileHelpers/BundleExtensions.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"

namespace {

using Online::Server::CustomResultCode;
using Online::Server::Models::BaseShopItemModel;
using PurchaseType = BaseShopItemModel::PurchaseType;

// Without a localization manager the id itself is returned in brackets, so a popup still has
// something to show.
std::string Text(const std::string& id) {
    if (const LocalizationManager* texts = LocalizationManager::instance()) return texts->GetString(id);
    return "[" + id + "]";
}

// The name goes into the text of the invalid-type popup, so it is shown to the player. A value
// outside the enum falls through to "Unknown".
const char* PurchaseTypeName(PurchaseType type) {
    switch (type) {
        case PurchaseType::Free:
            return "Free";
        case PurchaseType::Ingame:
            return "Ingame";
        case PurchaseType::Ads:
            return "Ads";
        case PurchaseType::Iap:
            return "Iap";
        case PurchaseType::CoinsGemsConversion:
            return "CoinsGemsConversion";
    }
    return "Unknown";
}

// Popups are best effort: without a factory the error is only logged, and the purchase flow goes
// on to release its guard.
void ShowErrorPopup(const std::string& description) {
    if (PopupFactory* factory = PopupFactory::instance())
        factory->ShowSimpleErrorPopup(description, nullptr);
    else
        engine::Log::Error("No popup factory to show a purchase error");
}

// Opens a panel of the scene's container; false when the scene has none with that id.
bool OpenPanel(UIPanel panel, UIPanelOptionsPtr options) {
    // The panel is checked before it is shown, so a caller that gets false can fall back to a
    // plain error popup.
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr || !container->IsPanelSupported(panel)) return false;
    container->ShowPanel(panel, std::move(options));
    return true;
}

}  // namespace

// ShowPurchaseErrorMessage appends this name to its popup when no dedicated panel opens, so a
// changed string changes what players read.
const char* CanPurchaseResultName(CanPurchaseResult result) {
    switch (result) {
        case CanPurchaseResult::True:
            return "True";
        case CanPurchaseResult::NotEnoughCurrency:
            return "NotEnoughCurrency";
        case CanPurchaseResult::AdNotAvailable:
            return "AdNotAvailable";
        case CanPurchaseResult::InvalidPurchaseType:
            return "InvalidPurchaseType";
    }
    return "Unknown";
}

// Unknown breaks out of the switch and shares the final return with values outside the enum.
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            break;
    }
    return "Unknown";
}

bool PurchaseManager::IsLoaded() const {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online != nullptr && online->UserProfile() != nullptr;
}

void PurchaseManager::StartPurchase(std::shared_ptr<BaseShopItemModel> item) {
    // A filled guard means another purchase is still running, its shop reload included. Both cases
    // return before any event is raised.
    if (currentPurchasingItem || !item) return;
    // Raised before the check, so listeners also hear of purchases that are then refused. The raw
    // pointer stays valid during the call because the parameter holds the item.
    GlobalCallbacks::OnShopItemPurchaseStart.NotifyAction(item.get());
    const CanPurchaseResult result = CanPurchase(*item);
    if (result == CanPurchaseResult::True) {
        // The guard and the new serial must be set before the local step starts: WatchAd captures
        // the serial, and its callback reads the guard to find the item.
        currentPurchasingItem = item;
        ++purchaseSerial_;
        switch (item->purchaseType) {
            case PurchaseType::Free:
                ClaimFreeItem(item);
                break;
            case PurchaseType::Ingame:
            case PurchaseType::CoinsGemsConversion:
                PurchaseWithIngameItem(item);
                break;
            case PurchaseType::Ads:
                WatchAd();
                break;
            case PurchaseType::Iap:
                break;  // CanPurchase refuses it
        }
        return;
    }
    // The buy panels take over here. The guard was not set, so the player can start the same
    // purchase again once the currency is there.
    if (result == CanPurchaseResult::NotEnoughCurrency) {
        OfferMissingCurrency(*item);
        return;
    }
    // What is left is a missing ad or a type that cannot be bought here. CompletePurchaseFlow is
    // not needed, as neither guard nor spinner was taken.
    auto options = std::make_shared<LocalPurchaseFinished>();
    options->shopItem = item;
    options->success = false;
    options->canPurchaseResult = result;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(options.get());
    ShowPurchaseErrorMessage(*options);
}

void PurchaseManager::CancelPurchase(std::shared_ptr<BaseShopItemModel> item) {
    if (currentPurchasingItem || !item) return;
    // A local object is enough: listeners get its address only for the length of the NotifyAction
    // call and must not keep it.
    LocalPurchaseFinished outcome;
    outcome.shopItem = std::move(item);
    outcome.success = false;
    outcome.failureReason = PurchaseFailureReason::UserCancelled;
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(&outcome);
}

// Changes nothing, so screens may call it freely. An item paid with currency but lacking a cost
// bundle comes out as NotEnoughCurrency, because CanAffordBundle is false for it; Iap ends in
// InvalidPurchaseType.
PurchaseManager::CanPurchaseResult PurchaseManager::CanPurchase(const BaseShopItemModel& item) const {
    switch (item.purchaseType) {
        case PurchaseType::Free:
            return CanPurchaseResult::True;
        case PurchaseType::Ingame:
        case PurchaseType::CoinsGemsConversion:
            return CanAffordBundle(item) ? CanPurchaseResult::True : CanPurchaseResult::NotEnoughCurrency;
        case PurchaseType::Ads:
            return CanWatchAd() ? CanPurchaseResult::True : CanPurchaseResult::AdNotAvailable;
        case PurchaseType::Iap:
            break;
    }
    return CanPurchaseResult::InvalidPurchaseType;
}

bool PurchaseManager::CanAffordBundle(const BaseShopItemModel& item) const {
    if (!item.inGameCostBundle) return false;
    const InventoryManager* inventory = InventoryManager::instance();
    // A missing inventory counts as unable to pay, so no request is sent on an unknown balance.
    return inventory != nullptr && inventory->CanAffordToSpendBundle(item.inGameCostBundle.get());
}

bool PurchaseManager::CanWatchAd() {
    return IRewardedAds::IsAvailable();
}

// Opens the buy panel for the currency of the item's cost. For example, an item priced 500 gold,
// with 450 in the inventory, opens the gold panel with 500.
void PurchaseManager::OfferMissingCurrency(const BaseShopItemModel& item) {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    const Online::Server::Models::CurrencyValue cost = BundleExtensions::GetCostBundleCurrencyValue(
        item.inGameCostBundle.get(), config ? config->bundleConfig.get() : nullptr);
    // The whole price, not what is missing: the buy panels offer that amount.
    BaseUIContainer* container = BaseUIContainer::instance();
    // A gold price without a gold panel goes straight to the warning below; the gems panel is
    // tried only for other currencies.
    if (cost.id == CurrenciesConfigExtensions::GoldCurrencyId) {
        if (auto* panel = container ? container->GetPanel<NotEnoughCurrencyBuyUIPanel>(
                                          UIPanel::NotEnoughCurrencyBuyPopup)
                                    : nullptr) {
            panel->BareInit(cost.value);
            return;
        }
    } else if (auto* panel =
                   container ? container->GetPanel<NotEnoughGemsBuyUIPanel>(UIPanel::NotEnoughGemsBuyPopup)
                             : nullptr) {
        panel->BareInit(cost.value);
        return;
    }
    // Reached when the scene has no container or lacks the matching panel. The player still gets a
    // popup, so the tap does not end in silence.
    engine::Log::Warning("Not enough currency for a purchase, and no panel to offer more in this scene");
    ShowErrorPopup(Text("ERROR_PURCHASE_CANNOT_COMPLETE"));
}

// Nothing has to happen on the device first, so success is reported at once. It stands for the
// local step only; the server still accepts or refuses the claim.
void PurchaseManager::ClaimFreeItem(const std::shared_ptr<BaseShopItemModel>& item) {
    auto options = std::make_shared<LocalPurchaseFinished>();
    options->shopItem = item;
    options->success = true;
    OnLocalPurchaseFinished(std::move(options));
}

// Follows the same path as a free item, because the routine tells the two apart by purchaseType
// when it builds the request. No currency is taken from the inventory here.
void PurchaseManager::PurchaseWithIngameItem(const std::shared_ptr<BaseShopItemModel>& item) {
    ClaimFreeItem(item);
}

void PurchaseManager::WatchAd() {
    // The ad may end long after this call, so the callback holds a reference it can test and a
    // copy of the serial. If purchase 5 starts the ad and a reset moves the counter to 6, the late
    // answer is ignored.
    const engine::Ref<PurchaseManager> self(this);
    const std::uint64_t serial = purchaseSerial_;
    IRewardedAds::Watch([self, serial](const WatchRewardedAdResult& result) {
        PurchaseManager* manager = self.Get();
        // The purchase it was for has ended (a reboot) or the manager is gone.
        if (manager == nullptr || manager->purchaseSerial_ != serial) return;
        auto options = std::make_shared<LocalPurchaseFinished>();
        // With the serials equal, the guard still holds the item this ad was watched for.
        options->shopItem = manager->currentPurchasingItem;
        options->success = result.success;
        options->watchAdResult = result;
        // The player closed the ad before its reward.
        if (!result.success && result.error == IRewardedAds::CancelledError)
            options->failureReason = PurchaseFailureReason::UserCancelled;
        // A failed ad goes the same way as a watched one, since the routine is what reports the
        // failure and frees the guard.
        manager->OnLocalPurchaseFinished(std::move(options));
    });
}

void PurchaseManager::OnLocalPurchaseFinished(std::shared_ptr<LocalPurchaseFinished> options) {
    if (!options) return;
    // Run as a routine of the manager, so StopAllRoutines in ResetInstance can end it at any wait.
    StartRoutine(OnLocalPurchaseFinishedRoutine(std::move(options)));
}

engine::Routine PurchaseManager::OnLocalPurchaseFinishedRoutine(
    std::shared_ptr<LocalPurchaseFinished> options) {
    // An outcome without an item is taken to be about the purchase in progress. With neither there
    // is nothing to report or release, so the routine ends.
    const std::shared_ptr<BaseShopItemModel> item =
        options->shopItem ? options->shopItem : currentPurchasingItem;
    if (!item) co_return;
    // The local step failed, so no request is sent. Listeners hear of it before the popup opens,
    // and the shop is still reloaded on the way to freeing the guard.
    if (!options->success) {
        GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(options.get());
        ShowPurchaseErrorMessage(*options);
        StartRoutine(CompletePurchaseFlow());
        co_return;
    }
    // Adds one spinner without blocking input. Each exit below this line runs
    // CompletePurchaseFlow, whose HideLoader takes it away again; a new early return has to do the
    // same.
    ShowLoader(false);

    const IOnlineSession* online = IOnlineSession::Instance();
    // The shared pointer keeps the client alive while the routine waits for the reply.
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    if (!sdk) {
        engine::Log::Error("No backend client to send a purchase to");
        options->error = CustomResultCode::CriticalUnrecoverableError;
        GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(options.get());
        ShowErrorPopup(Text("ERROR_PURCHASE_CANNOT_COMPLETE"));
        StartRoutine(CompletePurchaseFlow());
        co_return;
    }
    // Starts out empty; a purchase type that assigns no request is caught by the IsValid check
    // below.
    engine::Task<AsyncResponse<ShopItemAdded>> request;
    switch (item->purchaseType) {
        case PurchaseType::Free:
        case PurchaseType::Ingame: {
            auto body = std::make_shared<Online::Server::Models::ShopItemGenericRequest>();
            body->shopItemId = item->id;
            // Free and currency items send the same body, just the item id, and differ only in the
            // call. The price is not sent.
            request = item->purchaseType == PurchaseType::Free
                          ? sdk->PurchaseFreeItemAsync(std::move(body))
                          : sdk->PurchaseItemWithInGameItemAsync(std::move(body));
            break;
        }
        case PurchaseType::Ads: {
            auto body = std::make_shared<Online::Server::Models::PurchaseShopItemWithAdRequest>();
            body->shopItemId = item->id;
            // The ad's identifiers are copied from the callback's result. Without a result the
            // request carries the item id alone.
            if (options->watchAdResult) {
                body->customAdId = options->watchAdResult->customAdId;
                body->adUnit = options->watchAdResult->adUnit;
                body->adPlacement = options->watchAdResult->adPlacement;
                body->adInstanceId = options->watchAdResult->adInstanceId;
                body->adInstanceName = options->watchAdResult->adInstanceName;
            }
            request = sdk->PurchaseItemWithAdAsync(std::move(body));
            break;
        }
        case PurchaseType::CoinsGemsConversion: {
            // Conversion items are built on the client, so the server gets the coins and no item id.
            auto body = std::make_shared<Online::Server::Models::PurchaseCoinsGemsConversionRequest>();
            const auto* conversion =
                dynamic_cast<const Online::Server::Models::CoinsGemsConversionItemModel*>(item.get());
            // An item marked as a conversion but of another class fails the cast and asks for 0
            // coins.
            body->coins = conversion ? conversion->coins : 0;
            request = sdk->PurchaseCoinsGemsConversionAsync(std::move(body));
            break;
        }
        case PurchaseType::Iap:
            break;
    }
    if (!request.IsValid()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        ShowErrorPopup(texts ? texts->GetStringF("ERROR_PURCHASE_CANNOT_COMPLETE_INVALID_TYPE",
                                                 std::string(PurchaseTypeName(item->purchaseType)))
                             : "[ERROR_PURCHASE_CANNOT_COMPLETE_INVALID_TYPE]");
        StartRoutine(CompletePurchaseFlow());
        co_return;
    }
    co_await request;

    std::shared_ptr<ShopItemAdded> payload;
    // Three outcomes follow: the call itself failed, the server answered with an error, or it sent
    // a payload. Only the last fills payload, which decides below whether rewards are shown.
    if (!request.IsCompletedSuccessfully()) {
        engine::Log::Error("A purchase request failed: " + request.ErrorMessage());
        options->error = CustomResultCode::CriticalUnrecoverableError;
        ShowErrorPopup(Text("ERROR_PURCHASE_CANNOT_COMPLETE"));
    } else if (const auto& error = request.Result().error) {
        // Every refusal is marked, so listeners never take a refused purchase as made.
        options->error = error->code;
        // A failed validation gets the purchase popup; other codes go to the session's shared
        // error handler. Without a session the error is still marked in options for the listeners.
        if (error->code == CustomResultCode::ValidatePurchaseFailed) {
            ShowPurchaseErrorMessage(*options);
        } else if (IOnlineSession* session = IOnlineSession::Instance()) {
            session->DefaultErrorHandler().HandleError(*error);
        }
    } else {
        payload = request.Result().payload;
    }
    // options->success is still true after a server refusal, because it describes the local step.
    // Listeners have to look at options->error as well.
    GlobalCallbacks::OnShopItemPurchasedFinished.NotifyAction(options.get());
    // With rewards, the flow is awaited first, so they appear over a reloaded shop with the guard
    // free and this purchase's spinner gone. Without rewards nothing follows, and the flow is just
    // started.
    if (payload && BagsProfileExtensions::Count(payload->addedCurrencies.get()) > 0) {
        engine::Routine completing = CompletePurchaseFlow();
        co_await std::move(completing);
        ShowPurchasedItems(*payload);
    } else {
        StartRoutine(CompletePurchaseFlow());
    }
}

// The guard is held until the reload ends, so a new purchase cannot start from the old item list.
// Freeing it before the reload would let a second tap buy an item the server has already used up.
engine::Routine PurchaseManager::CompletePurchaseFlow() {
    engine::Routine refreshing = DelayShopRefresh(0.0f);
    co_await std::move(refreshing);
    currentPurchasingItem.reset();
    HideLoader(true);
}

engine::Routine PurchaseManager::DelayShopRefresh(float delaySeconds) {
    // A delay of zero skips the wait altogether, which is how CompletePurchaseFlow calls it.
    if (delaySeconds > 0.0f) co_await engine::WaitSeconds{delaySeconds};
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    ::ShopManager* shop = host ? host->ShopManager() : nullptr;
    // Outside a scene with a shop there is nothing to reload; returning normally lets the caller
    // go on to free the guard.
    if (shop == nullptr) co_return;
    engine::Task<> refreshing = shop->RefreshShopAsync();
    // RefreshShopAsync logs a failed fetch itself and still finishes, so a network error does not
    // leave the purchase stuck here.
    co_await refreshing;
}

void PurchaseManager::ShowPurchasedItems(const ShopItemAdded& payload) {
    if (BagsProfileExtensions::Count(payload.addedCurrencies.get()) == 0) return;
    auto options = std::make_shared<BagRewardsPopupOptions>();
    // The bag is shared with the payload, not copied, so it stays alive after the routine has
    // ended.
    options->multipleRewards = payload.addedCurrencies;
    options->provenience = BundleProvenience::Purchase;
    IRewardsReveal::ShowRewards(std::move(options));
}

// Picks one cause, in this order: a server or client error, a refused check, a failed ad. A panel
// made for the cause replaces the text popup; if it cannot open, the text is shown with the
// result's name, such as AdNotAvailable, below it.
void PurchaseManager::ShowPurchaseErrorMessage(const LocalPurchaseFinished& options) {
    std::string description = Text("ERROR_PURCHASE_CANNOT_COMPLETE");
    if (options.error) {
        description += Text("STRING_PURCHASE_AD_ERROR");
    } else if (options.canPurchaseResult) {
        if (*options.canPurchaseResult == CanPurchaseResult::NotEnoughCurrency) {
            auto panelOptions = std::make_shared<NotEnoughCurrencyPopupOptions>();
            panelOptions->shopItem = options.shopItem;
            if (OpenPanel(UIPanel::NotEnoughCurrencyPopup, std::move(panelOptions))) return;
        } else if (*options.canPurchaseResult == CanPurchaseResult::AdNotAvailable) {
            if (OpenPanel(UIPanel::AdNotAvailablePopup, nullptr)) return;
        }
        description += "\n\n" + std::string(CanPurchaseResultName(*options.canPurchaseResult));
    } else if (options.watchAdResult) {
        // The ad service's words go in as plain text.
        description += "\n\n" + engine::RichText::Escape(options.watchAdResult->error);
    }
    ShowErrorPopup(description);
}

void PurchaseManager::ShowLoader(bool lockInput) {
    if (lockInput) {
        BaseUIContainer* container = BaseUIContainer::instance();
        if (UIInputBlocker* blocker = container ? container->inputBlocker.Get() : nullptr) {
            blocker->BlockInput(this);
            // The blocker is remembered because the scene's container may be another one by the
            // time input is released, and the unblock must reach the blocker that was blocked.
            blockedInput_ = engine::Ref<UIInputBlocker>(blocker);
        }
    }
    spinners_.push_back(std::make_unique<ServerCallSpinner>(true));
}

// Gives back one spinner, the last one added. Unlocking does nothing when this manager has blocked
// no input, so CompletePurchaseFlow can pass true after ShowLoader(false).
void PurchaseManager::HideLoader(bool unlockInput) {
    if (unlockInput) {
        if (UIInputBlocker* blocker = blockedInput_.Get()) blocker->UnblockInput(this);
        blockedInput_.Reset();
    }
    // A hide without a show (a purchase refused before the request) has nothing to give back.
    if (!spinners_.empty()) spinners_.pop_back();
}

// Drops everything at once, unlike HideLoader: blocks are undone until this manager's count is 0,
// so two nested blocks take two unblocks. Blocks by other owners stay.
void PurchaseManager::ReleaseLoaders() {
    if (UIInputBlocker* blocker = blockedInput_.Get()) {
        while (blocker->GetBlockCount(this) > 0) blocker->UnblockInput(this);
    }
    blockedInput_.Reset();
    spinners_.clear();
}

void PurchaseManager::ResetInstance() {
    // Routines stop first, so a purchase waiting for its reply cannot resume and report after its
    // guard is gone.
    StopAllRoutines();
    // Stopping routines does not stop an ad, whose callback comes from the ad service; the new
    // serial makes it return early.
    ++purchaseSerial_;
    currentPurchasingItem.reset();
    ReleaseLoaders();
}

// The input blocker belongs to the scene and can outlive the manager, so its block has to be given
// back here too.
void PurchaseManager::OnSingletonDestroy() {
    ++purchaseSerial_;
    currentPurchasingItem.reset();
    ReleaseLoaders();
}
