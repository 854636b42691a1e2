/*
 * Runs a pass's premium offer from lookup to purchase outcome. Init finds the mission and the shop
 * item that matches its premium bundle, and the first Update starts the countdown. A click
 * registers for the global purchase events and hands the item to the purchase manager; the
 * handlers react only to that same item. A granted purchase closes the popup, requests fresh
 * missions and sends a tracking event. StopListening is the shared end of the wait, for a finished
 * purchase as well as for destruction.
 */
#include "menus/battlepass/BattlePassPurchaseContents.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/ITrackingSink.h"
#include "menus/battlepass/BattlePassDetailsBehaviour.h"
#include "menus/battlepass/BattlePassPurchasePopupBehaviour.h"
#include "menus/missions/MissionDetailsBehaviour.h"
#include "meta/economy/LocalPurchaseFinished.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/MissionManager.h"

void BattlePassPurchaseContents::Init(BattlePassPurchasePopupBehaviour* popup,
                                      Missions::MissionGroup missionGroup) {
    parent = popup;
    MissionManager* missions = MissionDetailsBehaviour::Missions();
    missionInstance =
        missions ? missions->GetLastMissionByGroupId(static_cast<std::int32_t>(missionGroup)) : nullptr;
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    const auto shop = host && host->ShopManager() ? host->ShopManager()->GetShopDataCache() : nullptr;
    // Leaving early here or below doesn't set premiumShopItem, and while that is null OnClick
    // answers with an error popup instead of a purchase.
    if (!shop || !missionInstance || !missionInstance->model) return;
    auto category = shop->categories.find("PremiumTrackEvents");
    if (category == shop->categories.end()) return;
    // The last matching item wins.
    for (const auto& item : category->second)
        if (item && item->bundleId == missionInstance->model->premiumBundleId) premiumShopItem = item;
}

void BattlePassPurchaseContents::Update() {
    // The flag is never cleared, so the countdown starts once. Init has to run before the first
    // Update, because EndsIn ends for good when it finds no mission.
    if (endsInStarted_) return;
    endsInStarted_ = true;
    endsInCoroutine = StartRoutine(EndsIn());
}

engine::Routine BattlePassPurchaseContents::EndsIn() {
    while (true) {
        engine::Label* label = endsInText.Get();
        if (!missionInstance || !missionInstance->recurrentData || label == nullptr) co_return;
        // The end time is read again on each pass, so a changed value shows within about a second.
        const std::int64_t end =
            TimerUtility::ConvertToTimestamp(missionInstance->recurrentData->currentEndTime);
        const std::int64_t now = TimerUtility::CurrentTs();
        // At exactly the end time the label is hidden already, so the text is only ever built for
        // one second or more.
        if (now >= end) {
            label->gameObject()->SetActive(false);
            co_return;
        }
        label->gameObject()->SetActive(true);
        label->SetText(BattlePassDetailsBehaviour::EndsInText(end - now));
        co_await engine::WaitSeconds{1.0f};
    }
}

void BattlePassPurchaseContents::OnClick() {
    PopupFactory* popups = PopupFactory::instance();
    if (missionInstance && missionInstance->recurrentData && popups != nullptr) {
        const std::int64_t end =
            TimerUtility::ConvertToTimestamp(missionInstance->recurrentData->currentEndTime);
        // With 59 seconds left the notice appears, with 60 it doesn't. It is only a notice: the
        // purchase below goes ahead.
        if (end - TimerUtility::CurrentTs() < 60)
            popups->ShowSimpleTemporaryPopup(LocalizationManager::Text("STRING_BATTLEPASS_END_SOON"));
    }
    if (!premiumShopItem) {
        if (popups != nullptr)
            popups->ShowSimpleErrorPopup("Purchase isn't available right now. Please come back later.",
                                         nullptr);
        return;
    }
    // One attempt at a time; the listeners look only at this item's purchase.
    if (!listening_) {
        listening_ = true;
        GlobalCallbacks::OnShopItemPurchaseStart.Register<&BattlePassPurchaseContents::OnPurchaseStart>(this);
        GlobalCallbacks::OnShopItemPurchasedFinished
            .Register<&BattlePassPurchaseContents::OnPurchaseFinished>(this);
    }
    // The listeners are registered by this point, so events raised from inside StartPurchase are
    // heard too.
    if (PurchaseManager* purchases = PurchaseManager::instance()) purchases->StartPurchase(premiumShopItem);
}

void BattlePassPurchaseContents::OnPurchaseStart(Online::Server::Models::BaseShopItemModel* item) {
    // The event is global and can carry another item, so the address must match. A spinner that is
    // already up is kept rather than replaced.
    if (item == nullptr || item != premiumShopItem.get() || spinner_) return;
    spinner_ = std::make_unique<ServerCallSpinner>(true);
}

void BattlePassPurchaseContents::OnPurchaseFinished(LocalPurchaseFinished* outcome) {
    // This compares pointers, not contents: the outcome has to carry the very object that Init
    // found, and an equal copy would be ignored.
    if (outcome == nullptr || outcome->shopItem != premiumShopItem) return;
    // Runs for a refused purchase as well, which takes the spinner down and lets the next click
    // register again.
    StopListening();
    if (!outcome->Granted()) return;
    // The id is copied into a local before the popup closes, so nothing after the close depends on
    // this object's members.
    std::string lower =
        missionInstance && missionInstance->model ? missionInstance->model->id : std::string();
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    if (BattlePassPurchasePopupBehaviour* popup = parent.Get()) popup->OnCloseButtonClick();
    // The purchase's answer carries no missions: the premium track shows once the missions are fetched again.
    if (MissionManager* missions = MissionDetailsBehaviour::Missions())
        (void)missions->RequestRefreshMissionProfile();
    ITrackingSink::Send("buy_" + lower, EventType::battlepass, nullptr);
}

void BattlePassPurchaseContents::StopListening() {
    // The spinner goes before the guard, so it is released whether or not the listeners are
    // registered, and a second call does nothing more.
    spinner_.reset();
    if (!listening_) return;
    listening_ = false;
    GlobalCallbacks::OnShopItemPurchaseStart.Unregister<&BattlePassPurchaseContents::OnPurchaseStart>(this);
    GlobalCallbacks::OnShopItemPurchasedFinished.Unregister<&BattlePassPurchaseContents::OnPurchaseFinished>(
        this);
}

void BattlePassPurchaseContents::OnClose() {
    // The popup's escape action closes it and then calls Reset, which destroys this component's
    // own object, so no member should be used after this call.
    if (BattlePassPurchasePopupBehaviour* popup = parent.Get()) popup->EscapeButtonAction();
}

void BattlePassPurchaseContents::OnDestroy() {
    // Closing the popup ends the wait: a later purchase of anything is none of this popup's business.
    StopListening();
}
