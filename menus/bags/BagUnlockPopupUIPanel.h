#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "meta/economy/BagData.h"
#include "online/models/TimerRecords.h"

class BagsManager;

// The bag unlock popup (panel BagUnlockPopup): start a bag's timed unlock, finish it at once for its price,
// skip part of the timer with a rewarded ad, or claim it once the timer has run out. Each action is one call
// of the bags manager; an action's button is off while its call (or ad) runs, so a double tap sends one.
class BagUnlockPopupUIPanel : public BaseUIPanel {
public:
    // Scene data.
    engine::Ref<engine::Button> unlockWithCurrencyButton;
    engine::Ref<engine::Button> startUnlockButton;
    engine::Ref<engine::Button> claimButton;
    engine::Ref<engine::Button> skipWithAdsButton;
    engine::Ref<engine::Label> skipWithAdReductionTextRef;
    engine::Ref<engine::Label> unlockTimerText;
    engine::Ref<CurrencyAndIconUI> costText;
    engine::Ref<engine::Label> ftueCostText;
    engine::Ref<engine::GameObject> oneUnlockAtTheTime;

    std::shared_ptr<BagData> bagData;

    BagUnlockPopupUIPanel() { isMainScreenPanel = true; }

    void InAnimationFinished() override;
    void Init(UIPanelOptionsPtr options) override;
    void Reset() override;

    void LoadInitial();
    void LoadTimers();
    void UnloadTimers();
    void OnTimerUpdate(Online::Timer* timer);
    bool CanSkipWithAd() const;
    void RefreshVisuals();
    void SetSkipBagTimerText();

    // Bound to the buttons.
    void StartUnlock();
    void UnlockWithCurrency();
    void SkipBagTimerWithAd_UnityAction();
    void Claim();

    bool IsBusy() const { return busy_; }

private:
    static BagsManager* Bags();
    // The manager may replace a bag's record on a refresh: the current one by the bag's id.
    void RereadRecord();
    engine::Routine StartUnlockRoutine();
    engine::Routine UnlockWithCurrencyRoutine();
    engine::Routine SkipRoutine();
    engine::Routine ClaimRoutine();
    void SetBusy(bool busy);

    std::shared_ptr<Online::Timer> listenedTimer_;
    bool busy_ = false;
    bool watchingAd_ = false;
};
