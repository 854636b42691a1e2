/*
 * Runs a timed bundle offer from loading to purchase or expiry. LoadBundle checks the bundle and
 * the shop record, fills the widgets and starts a countdown that closes the popup at the end. A
 * press of the buy button registers for the start and end of a purchase; the start hides the popup
 * behind the loading panel, and the end brings it back or closes it. Three flags record which
 * listeners and which loading panel this popup still holds, so each cleanup path gives back just
 * those and can run more than once.
 */
#include "menus/shop/MainMenuTriggeredBundleOfferPopup.h"

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/localization/LocalizedText.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/LoadingPanel.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "meta/economy/LocalPurchaseFinished.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"

using Online::Server::Models::BaseShopItemModel;

namespace {

// The cache's own handle on the offered record, so the purchase keeps it alive across a shop refresh.
std::shared_ptr<BaseShopItemModel> OwnedItem(const ShopManager::ShopData* shop,
                                             const BaseShopItemModel* item) {
    if (shop == nullptr || item == nullptr) return nullptr;
    std::shared_ptr<BaseShopItemModel> sameId;
    for (const auto& [section, items] : shop->categories)
        for (const auto& candidate : items) {
            // The very same record wins at once, even if another with the same id was seen before
            // it. The id match serves when a refresh has replaced the records and the caller still
            // holds an old one.
            if (candidate.get() == item) return candidate;
            if (!sameId && candidate && candidate->id == item->id) sameId = candidate;
        }
    return sameId;
}

ShopManager* Shop() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->ShopManager() : nullptr;
}

}  // namespace

bool MainMenuTriggeredBundleOfferPopup::HidesTag(const std::string& tagId) {
    std::string lower = tagId;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes outside ASCII can have.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.empty() || lower == "none";
}

// Both checks come before any widget is touched, so an offer that fails them disables the popup
// without showing half-filled contents. Past the first check item is known to be non-null, as a
// null item never yields a bundle.
void MainMenuTriggeredBundleOfferPopup::LoadBundle(BaseShopItemModel* item, BundlePormotionPopupData* promo) {
    const auto config = IRewardDataSource::Config();
    const auto* bundle = item ? RewardConfigLookup::FindBundle(config.get(), item->bundleId) : nullptr;
    if (bundle == nullptr) {
        engine::Log::Warning("Offer popup: no bundle for \"" + (item ? item->id : std::string()) + "\"");
        DisableObject();
        return;
    }
    ShopManager* shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    // From here on the popup uses its own shared record and not the caller's pointer.
    shopItem = OwnedItem(cache.get(), item);
    if (!shopItem) {
        engine::Log::Warning("Offer popup: \"" + item->id + "\" is not in the shop");
        DisableObject();
        return;
    }
    // Clears the data of an earlier load, which would otherwise give its title and tag to an offer
    // that comes without any. The data is copied, so the caller's object is not needed afterwards.
    promoData.reset();
    if (promo != nullptr) promoData = *promo;

    if (RankingRewardDetailsUI* details = rewardDetails.Get())
        details->LoadBundle(bundle, RankingRewardDetailsUI::DisplayMode::ExplicitItems);
    const bool realMoney = shopItem->purchaseType == BaseShopItemModel::PurchaseType::Iap;
    if (engine::Button* buy = buyButtonRef.Get()) {
        // Without this, loading a second offer would leave two listeners on the button.
        buy->onClick.RemoveAllListeners();
        // The click goes through a Ref and not a plain this, and does nothing if the Ref no longer
        // yields the popup.
        engine::Ref<MainMenuTriggeredBundleOfferPopup> self(this);
        buy->onClick.AddListener([self] {
            if (auto* popup = self.Get()) popup->OnBuyButtonPressed();
        });
        // The desktop build has no real-money store.
        buy->SetInteractable(!realMoney);
    }
    if (CurrencyAndIconUI* price = buyButtonTextRef.Get()) {
        if (realMoney)
            price->SetTextId("SHOP_NOT_AVAILABLE");
        else
            price->LoadItemCost(shopItem.get());
    }
    const std::string titleId = promoData ? promoData->popupTitleId : std::string();
    if (engine::Label* title = titleTextRef.Get())
        title->SetText(ToDisplayUpper(LocalizationManager::Text(titleId)));
    const std::string tagId = promoData ? promoData->tagId : std::string();
    const bool hideTag = HidesTag(tagId);
    if (engine::GameObject* tag = specialObject.Get()) tag->SetActive(!hideTag);
    if (engine::Label* tagText = specialTextRef.Get(); tagText && !hideTag)
        tagText->SetText(LocalizationManager::Text(tagId));
    // Comes after shopItem is set, because the countdown looks up its timer by that item's id.
    StartRoutine(UpdateExpiresIn());
}

engine::Routine MainMenuTriggeredBundleOfferPopup::UpdateExpiresIn() {
    const std::string format = LocalizationManager::Text("STRING_OFFER_EXPIRES_IN");
    ShopManager* shop = Shop();
    const auto cache = shop ? shop->GetShopDataCache() : nullptr;
    std::shared_ptr<Online::Timer> timer;
    if (cache && shopItem)
        if (auto it = cache->individualItemsTimers.find(shopItem->id);
            it != cache->individualItemsTimers.end())
            timer = it->second;
    // An offer without a timer has no known end, so it is closed and not shown without a
    // countdown.
    if (!timer) {
        DisableObject();
        co_return;
    }
    // Computed once: later changes of the shop's timer are not followed.
    const std::int64_t expiry = TimerUtility::CurrentTs() + timer->SecondsRemaining();
    timer.reset();
    while (true) {
        // Worked out from the clock on each pass, so slow or skipped frames cause no drift. With
        // the time at 1000 and 90 seconds left, expiry is 1090: at 1030 the label shows 60
        // seconds, and at 1090 the remainder is 0, which already counts as expired.
        const std::int64_t remaining = expiry - TimerUtility::CurrentTs();
        if (remaining <= 0) {
            if (PopupFactory* factory = PopupFactory::instance())
                factory->ShowSimpleErrorPopup(LocalizationManager::Text("STRING_OFFER_HAS_EXPIRED"), nullptr);
            DisableObject();
            co_return;
        }
        if (engine::Label* label = expiresInRef.Get())
            label->SetText(engine::Format(format, TimerUtility::FormatSeconds(remaining, true)));
        co_await engine::EndOfFrame{};
    }
}

void MainMenuTriggeredBundleOfferPopup::OnBuyButtonPressed() {
    // One pair of listeners at a time: a second press while one waits adds nothing.
    if (!shopItem || Listening()) return;
    // Both flags go up before StartPurchase, since the handlers ignore an event whose flag is down
    // and one may arrive during that call.
    listeningStart_ = true;
    listeningEnd_ = true;
    GlobalCallbacks::OnShopItemPurchaseStart.Register(
        GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(
            this, [this](BaseShopItemModel*) { OnPurchaseStart(); }));
    GlobalCallbacks::OnShopItemPurchasedFinished.Register(
        GenericVoidDelegate<LocalPurchaseFinished*>::Callback::Keyed(
            this, [this](LocalPurchaseFinished* outcome) { OnPurchaseEnd(outcome); }));
    if (PurchaseManager* purchases = PurchaseManager::instance()) {
        purchases->StartPurchase(shopItem);
    } else {
        engine::Log::Error("Offer popup: no purchase manager");
        // Lowers the flags again; otherwise Listening would stay true and block later presses.
        StopListening();
    }
}

void MainMenuTriggeredBundleOfferPopup::OnPurchaseStart() {
    if (!listeningStart_) return;
    PopupFactory* factory = PopupFactory::instance();
    // The flag notes that this popup showed the panel, so that ReleaseLoadingPanel hides it only
    // in that case.
    if (LoadingPanel* panel = factory ? factory->loadingPanel.Get() : nullptr; panel && !showsLoadingPanel_) {
        panel->ShowPanel();
        showsLoadingPanel_ = true;
    }
    if (engine::Button* buy = buyButtonRef.Get()) buy->SetInteractable(false);
    // Only the start listener is dropped. The end listener stays, which also keeps Listening true
    // while the purchase runs.
    listeningStart_ = false;
    GlobalCallbacks::OnShopItemPurchaseStart.Unregister(
        GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(this, [](BaseShopItemModel*) {}));
    // Hidden but not disabled, so that OnPurchaseEnd can show the offer again.
    HidePopup(true);
}

// Undoes what OnPurchaseStart did, then decides whether the offer stays. It also works when no
// start was raised: the loading panel is then not held, and StopListening removes both listeners.
// A null outcome leaves the offer open.
void MainMenuTriggeredBundleOfferPopup::OnPurchaseEnd(LocalPurchaseFinished* outcome) {
    if (!listeningEnd_) return;
    ReleaseLoadingPanel();
    // A purchase refused before it started never raised the start.
    StopListening();
    if (engine::Button* buy = buyButtonRef.Get()) buy->SetInteractable(true);
    HidePopup(false);
    // A server refusal leaves `success` as the local step set it and sets `error`: the offer stays.
    if (outcome != nullptr && outcome->Granted()) DisableObject();
}

void MainMenuTriggeredBundleOfferPopup::StopListening() {
    // Each listener has its own flag because the start one may already have been removed by
    // OnPurchaseStart. A second call finds both flags down and does nothing.
    if (listeningStart_)
        GlobalCallbacks::OnShopItemPurchaseStart.Unregister(
            GenericVoidDelegate<BaseShopItemModel*>::Callback::Keyed(this, [](BaseShopItemModel*) {}));
    if (listeningEnd_)
        GlobalCallbacks::OnShopItemPurchasedFinished.Unregister(
            GenericVoidDelegate<LocalPurchaseFinished*>::Callback::Keyed(this,
                                                                         [](LocalPurchaseFinished*) {}));
    listeningStart_ = false;
    listeningEnd_ = false;
}

void MainMenuTriggeredBundleOfferPopup::ReleaseLoadingPanel() {
    if (!showsLoadingPanel_) return;
    // Lowered first, so a later call from another cleanup path does not ask for a second hide and
    // close a panel someone else has shown since.
    showsLoadingPanel_ = false;
    PopupFactory* factory = PopupFactory::instance();
    if (LoadingPanel* panel = factory ? factory->loadingPanel.Get() : nullptr) panel->RequestHide();
}

void MainMenuTriggeredBundleOfferPopup::CleanUp() {
    if (engine::Button* buy = buyButtonRef.Get()) buy->onClick.RemoveAllListeners();
    StopListening();
    // With the end listener removed, OnPurchaseEnd can no longer do this, and the loading panel
    // would stay up.
    ReleaseLoadingPanel();
}

void MainMenuTriggeredBundleOfferPopup::OnDestroy() {
    // Repeats the release for a popup destroyed without CleanUp; after CleanUp the flags are down
    // and both calls do nothing.
    StopListening();
    ReleaseLoadingPanel();
    MainMenuTriggeredBundlePopup::OnDestroy();
}
