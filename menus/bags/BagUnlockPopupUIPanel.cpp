/*
 * Shows one bag's unlock state and runs the player's four choices: start the timer, pay, shorten
 * the wait with an ad, or claim. Init takes the bag and draws it, the timer is listened to from
 * the end of the opening animation until Reset, and RefreshVisuals derives the buttons from the
 * bag record and the busy flag. An action checks its conditions first, then a routine holds the
 * popup busy during the server call. Starting and skipping re-read the record and stay open;
 * paying and claiming close the popup and hand the rewards to the reveal.
 */
#include "menus/bags/BagUnlockPopupUIPanel.h"

#include <utility>

#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/services/IRewardedAds.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/TimerUtility.h"
#include "frame/tracking/ITrackingSink.h"
#include "frame/ui/PopupFactory.h"
#include "menus/bags/BagRewardsPopupUIPanel.h"
#include "menus/bags/BagUnlockPopupOptions.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

using Online::Server::Models::BagModel;
using Online::Server::Models::CurrencyRewards;
using Online::Server::Models::FtueStep;

namespace {

void Show(engine::Component* component, bool shown) {
    if (component != nullptr) component->gameObject()->SetActive(shown);
}

// Marks the popup busy for as long as one action runs, whichever way it ends (a stopped routine too).
class BusyMark {
public:
    // The setter comes in as a plain function made inside the panel's own methods, so this helper
    // needs no access of its own to the panel's members.
    explicit BusyMark(BagUnlockPopupUIPanel* panel, void (*set)(BagUnlockPopupUIPanel*, bool))
        : panel_(panel), set_(set) {
        set_(panel, true);
    }
    ~BusyMark() {
        // The panel may be destroyed before the routine's frame is, so it is looked up through the
        // reference instead of a raw pointer.
        if (BagUnlockPopupUIPanel* panel = panel_.Get()) set_(panel, false);
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    engine::Ref<BagUnlockPopupUIPanel> panel_;
    void (*set_)(BagUnlockPopupUIPanel*, bool);
};

void ShowRewards(const BagModel& bag, std::shared_ptr<CurrencyRewards> rewards) {
    auto options = std::make_shared<BagRewardsPopupOptions>();
    // The reveal gets its own copy of the bag, independent of the record this popup holds.
    options->bagModel = std::make_shared<BagModel>(bag);
    options->multipleRewards = std::move(rewards);
    options->provenience = BundleProvenience::BagSlot;
    IRewardsReveal::ShowRewards(options);
}

// A missing result and an empty one count the same: there is nothing to reveal.
bool HasRewards(const std::shared_ptr<CurrencyRewards>& rewards) {
    return rewards && BagsProfileExtensions::Count(rewards.get()) > 0;
}

}  // namespace

// Null while no gameplay host exists; callers have to check.
BagsManager* BagUnlockPopupUIPanel::Bags() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->BagsManager() : nullptr;
}

void BagUnlockPopupUIPanel::SetBusy(bool busy) {
    busy_ = busy;
    // Button interactivity depends on the busy flag, so a change has to be drawn at once.
    RefreshVisuals();
}

void BagUnlockPopupUIPanel::Init(UIPanelOptionsPtr options) {
    auto unlock = std::dynamic_pointer_cast<BagUnlockPopupOptions>(options);
    // Cleared before the options are checked, so a busy state from an earlier opening cannot carry
    // over.
    busy_ = false;
    watchingAd_ = false;
    if (unlock == nullptr || unlock->bagData == nullptr || unlock->bagData->bagModel == nullptr) {
        // Nothing to show: say so in the log and close again, without an exception through the container.
        engine::Log::Error("BagUnlockPopup: opened without a bag");
        bagData.reset();
        OnCloseButtonClick();
        return;
    }
    bagData = unlock->bagData;
    LoadInitial();
    if (FTUEManager* ftue = FTUEManager::instance(); ftue && !ftue->IsStepCompleted(FtueStep::StepBagUnlock))
        ftue->RequestShowStep(FtueStep::StepBagUnlock);
}

void BagUnlockPopupUIPanel::LoadInitial() {
    // A timer that has already run out is handled just like a live update. The refresh that
    // follows also covers bags that have no timer.
    if (bagData && bagData->timer) OnTimerUpdate(bagData->timer.get());
    RefreshVisuals();
    SetSkipBagTimerText();
}

void BagUnlockPopupUIPanel::InAnimationFinished() {
    LoadTimers();
}

void BagUnlockPopupUIPanel::Reset() {
    UnloadTimers();
}

// Server calls can leave a different record object in the manager's cache, so the bag is found
// again by its guid. If it is absent there, the current record stays.
void BagUnlockPopupUIPanel::RereadRecord() {
    const BagsManager* bags = Bags();
    if (bags == nullptr || !bagData || !bagData->bagModel) return;
    const auto& cache = bags->BagDataCache();
    auto it = cache.find(bagData->bagModel->guid);
    if (it != cache.end() && it->second) bagData = it->second;
}

void BagUnlockPopupUIPanel::LoadTimers() {
    // Unregistering first keeps repeated calls from adding a second callback, and moves the
    // listener over when the record brings a new timer.
    UnloadTimers();
    if (!bagData || !bagData->timer) return;
    // Held separately from bagData, which may be replaced: the callback must come off the same
    // timer it was put on.
    listenedTimer_ = bagData->timer;
    listenedTimer_->OnTimerUpdate.Register(Online::Timer::TimerUpdate::Callback::Keyed(
        this, [this](Online::Timer* timer) { OnTimerUpdate(timer); }));
}

void BagUnlockPopupUIPanel::UnloadTimers() {
    if (!listenedTimer_) return;
    // The callback is matched by its key, this panel, so the empty function merely fills the place
    // of the registered one.
    listenedTimer_->OnTimerUpdate.Unregister(
        Online::Timer::TimerUpdate::Callback::Keyed(this, [](Online::Timer*) {}));
    listenedTimer_.reset();
}

void BagUnlockPopupUIPanel::OnTimerUpdate(Online::Timer* timer) {
    // Both conditions are needed: a timer at zero that has not stopped yet can still send updates.
    // The timer is not touched after unregistering, which may release the panel's hold on it.
    if (timer != nullptr && timer->SecondsRemaining() <= 0 && timer->state == Online::Timer::State::Stopped)
        UnloadTimers();
    RefreshVisuals();
}

bool BagUnlockPopupUIPanel::CanSkipWithAd() const {
    return bagData && bagData->CanSkipWithAd();
}

// Claimable outranks unlocking, and a bag in neither state can be started. Paying is offered until
// the bag is claimable. For example, if this bag is idle while another unlocks, the count is 1:
// the start button is visible but disabled and the notice appears. With a count of 0 the button
// works and the notice is hidden.
void BagUnlockPopupUIPanel::RefreshVisuals() {
    if (!bagData) return;
    const bool claimable = bagData->CanClaim();
    const bool unlocking = bagData->IsUnlocking();
    const BagsManager* bags = Bags();
    const std::int32_t count = bags ? bags->UnlockingBagCount() : 0;
    const bool startShown = !claimable && !unlocking;

    if (engine::Button* button = unlockWithCurrencyButton.Get()) {
        Show(button, !claimable);
        button->SetInteractable(!busy_);
    }
    if (engine::Button* button = startUnlockButton.Get()) {
        Show(button, startShown);
        button->SetInteractable(count == 0 && !busy_);
    }
    if (engine::GameObject* notice = oneUnlockAtTheTime.Get()) notice->SetActive(!unlocking && count > 0);
    if (engine::Button* button = claimButton.Get()) {
        Show(button, claimable);
        button->SetInteractable(claimable && !busy_);
    }
    if (engine::Button* button = skipWithAdsButton.Get()) {
        Show(button, unlocking && !claimable && CanSkipWithAd());
        button->SetInteractable(!busy_);
    }
    if (engine::Label* label = unlockTimerText.Get()) {
        const LocalizationManager* texts = LocalizationManager::instance();
        const auto unlocksIn = [&](const std::string& time) {
            return texts ? texts->GetStringF("BAG_UNLOCKS_TIME", time)
                         : LocalizationManager::Text("BAG_UNLOCKS_TIME");
        };
        // A timer gives either the claim text or the time left. Without one, a bag that can be
        // started shows its full unlock time, with zero standing in for absent settings; in the
        // remaining cases the label is hidden.
        if (bagData->timer) {
            label->gameObject()->SetActive(true);
            label->SetText(claimable ? LocalizationManager::Text("BAG_CLAIM_NOW")
                                     : unlocksIn(bagData->timer->GetRemainingSecondsFormatted()));
        } else if (startShown) {
            label->gameObject()->SetActive(true);
            const std::int64_t seconds =
                bagData->unlockSettings ? bagData->unlockSettings->unlockTimeInSeconds : 0;
            label->SetText(unlocksIn(TimerUtility::FormatSeconds(seconds, false)));
        } else {
            label->gameObject()->SetActive(false);
        }
    }
    if (bagData->unlockCost) {
        if (CurrencyAndIconUI* price = costText.Get()) price->SetText(*bagData->unlockCost);
        if (engine::Label* label = ftueCostText.Get())
            label->SetText(std::to_string(bagData->unlockCost->value));
    }
}

void BagUnlockPopupUIPanel::SetSkipBagTimerText() {
    engine::Label* label = skipWithAdReductionTextRef.Get();
    if (label == nullptr) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto config = online ? online->GameConfig() : nullptr;
    // The setting is in hours and the formatter takes seconds, so 0.5 becomes 1800. Without a
    // configuration the text shows zero.
    const double hours = config ? config->generalConfig.skipBag_skipDurationHours : 0.0;
    label->SetText(TimerUtility::FormatSeconds(hours * 60.0 * 60.0, false));
}

// ---- Actions ----

void BagUnlockPopupUIPanel::StartUnlock() {
    if (busy_ || !bagData) return;
    // The bag may have started unlocking since the last refresh; then the outdated button is
    // hidden and no request is sent.
    if (bagData->IsUnlocking()) {
        Show(startUnlockButton.Get(), false);
        return;
    }
    StartRoutine(StartUnlockRoutine());
}

engine::Routine BagUnlockPopupUIPanel::StartUnlockRoutine() {
    BusyMark busy(this, [](BagUnlockPopupUIPanel* p, bool b) { p->SetBusy(b); });
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    engine::Task<bool> start = bags->StartBagUnlockAsync(*bagData->bagModel);
    co_await start;
    co_await engine::NextFrame{};
    spinner.Hide();
    // The call's own result is not read: the display follows the record. Re-reading must come
    // before LoadTimers, since the new record may carry the timer that has just started.
    RereadRecord();
    LoadTimers();
    RefreshVisuals();
}

void BagUnlockPopupUIPanel::UnlockWithCurrency() {
    if (busy_ || !bagData) return;
    if (bagData->CanClaim()) {
        Show(startUnlockButton.Get(), false);
        return;
    }
    if (BagsManager* bags = Bags()) bags->SetBagBeingBought(bagData);
    StartRoutine(UnlockWithCurrencyRoutine());
    if (FTUEManager* ftue = FTUEManager::instance()) {
        ftue->RequestCompleteStep(FtueStep::StepBagNew);
        ftue->RequestHideAndCompleteStep(FtueStep::StepBagUnlock);
    }
}

engine::Routine BagUnlockPopupUIPanel::UnlockWithCurrencyRoutine() {
    BusyMark busy(this, [](BagUnlockPopupUIPanel* p, bool b) { p->SetBusy(b); });
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    // The member may point to another bag by the time the call returns. The local pointer keeps
    // this record alive for the notification below, and the copied model keeps the request and the
    // reveal on the same bag.
    const std::shared_ptr<BagData> bag = bagData;
    const BagModel model = *bag->bagModel;
    engine::Task<std::shared_ptr<CurrencyRewards>> unlock = bags->UnlockBagWithCurrencyAsync(model);
    co_await unlock;
    co_await engine::NextFrame{};
    spinner.Hide();
    OnCloseButtonClick();
    // The result is read only after a successful call. The popup has been told to close by now, so
    // a failed or empty purchase ends without a reveal.
    std::shared_ptr<CurrencyRewards> rewards = unlock.IsCompletedSuccessfully() ? unlock.Result() : nullptr;
    if (!HasRewards(rewards)) co_return;
    GlobalCallbacks::OnBagUnlockedWithCurrency.NotifyAction(bag.get());
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::Bag_Start_Unlock);
    ShowRewards(model, std::move(rewards));
}

void BagUnlockPopupUIPanel::SkipBagTimerWithAd_UnityAction() {
    if (busy_ || watchingAd_ || !bagData) return;
    if (!(bagData->IsUnlocking() && !bagData->CanClaim() && CanSkipWithAd())) {
        Show(unlockTimerText.Get(), false);
        return;
    }
    // The wait ends in a callback and not in this method, so the busy state is set by hand here
    // and cleared there.
    watchingAd_ = true;
    SetBusy(true);
    // The ad can outlast the panel, so the callback holds a reference that it can test.
    engine::Ref<BagUnlockPopupUIPanel> self(this);
    IRewardedAds::Watch([self](const WatchRewardedAdResult& result) {
        BagUnlockPopupUIPanel* panel = self.Get();
        if (panel == nullptr) return;
        // Released before the result is judged, so a failed or abandoned ad also gives the buttons
        // back. A popup closed during the ad sends no skip; otherwise SkipRoutine marks it busy
        // again for the server call.
        panel->watchingAd_ = false;
        panel->SetBusy(false);
        if (!result.success || !panel->isShowing) return;
        panel->StartRoutine(panel->SkipRoutine());
    });
}

engine::Routine BagUnlockPopupUIPanel::SkipRoutine() {
    BusyMark busy(this, [](BagUnlockPopupUIPanel* p, bool b) { p->SetBusy(b); });
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    engine::Task<bool> skip = bags->SkipBagTimerWithAdAsync(*bagData->bagModel);
    co_await skip;
    co_await engine::EndOfFrame{};
    spinner.Hide();
    // A skip may shorten the wait or end it, so the record, the listener and the buttons are
    // brought up to date in that order.
    RereadRecord();
    LoadTimers();
    RefreshVisuals();
    // Sent whether the server took the skip or not: the ad was watched either way.
    ITrackingSink::Send("skip_bag_timer_with_ad", EventType::bags, nullptr);
}

void BagUnlockPopupUIPanel::Claim() {
    if (busy_ || !bagData) return;
    // Checked again at the tap, because the button may show an older state than the record.
    if (!bagData->CanClaim()) {
        Show(claimButton.Get(), false);
        return;
    }
    StartRoutine(ClaimRoutine());
}

engine::Routine BagUnlockPopupUIPanel::ClaimRoutine() {
    BusyMark busy(this, [](BagUnlockPopupUIPanel* p, bool b) { p->SetBusy(b); });
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    // Copied before the wait, since the reveal needs the bag after this popup has been told to
    // close.
    const BagModel model = *bagData->bagModel;
    engine::Task<std::shared_ptr<CurrencyRewards>> claim = bags->ClaimBagAsync(model);
    co_await claim;
    co_await engine::NextFrame{};
    spinner.Hide();
    OnCloseButtonClick();
    std::shared_ptr<CurrencyRewards> rewards = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    // As with paying, the popup closes in either case, and the sound and the reveal follow only
    // when there are rewards.
    if (!HasRewards(rewards)) co_return;
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::Bag_Start_Unlock);
    ShowRewards(model, std::move(rewards));
}
