/*
 * Polls the bags manager once per frame for the number of free bags that can be claimed and turns
 * it into one of three display states. The containers and the count label are redrawn only when
 * the state changes, while the countdown text is rewritten on every pass that has a timer to show.
 * A tap lowers canClick if a bag can be claimed, then calls the listeners in OnBagAction, which do
 * the claiming. The next Refresh raises canClick again.
 */
#include "menus/bags/MainMenuFreeBag.h"

#include <string>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "meta/economy/BagsManager.h"
#include "meta/hub/GameplayManagerHost.h"

BagsManager* MainMenuFreeBag::bagsManager() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->BagsManager() : nullptr;
}

void MainMenuFreeBag::Start() {
    if (engine::GameObject* empty = emptyContainer.Get()) empty->SetActive(true);
    if (engine::GameObject* one = claimOneContainer.Get()) one->SetActive(false);
    if (engine::GameObject* both = claimBothContainer.Get()) both->SetActive(false);
    if (engine::Label* count = countLabel.Get()) count->gameObject()->SetActive(false);
    Refresh();
}

void MainMenuFreeBag::Update() {
    Refresh();
}

void MainMenuFreeBag::Refresh() {
    const BagsManager* bags = bagsManager();
    std::int32_t count = 0;
    // A refusal counts as zero, whatever the call may have written into count.
    if (bags == nullptr || !bags->CanClaimFreeBag(count)) count = 0;
    const FreeBagsStateEnum state = count == 2   ? FreeBagsStateEnum::BothBagsAvailable
                                    : count == 1 ? FreeBagsStateEnum::OneBagOnCooldown_OneAvailable
                                                 : FreeBagsStateEnum::BothBagsOnCooldown;
    // currentState starts as None, which no count maps to, so the first Refresh draws. With count
    // 2 the state is 3, shown is 2 and the label ends in "2/2".
    if (state != currentState) {
        currentState = state;
        const int shown = static_cast<int>(state) - 1;
        if (engine::Label* label = countLabel.Get()) {
            label->SetText(LocalizationManager::Text("STRING_TEXT_FREE") + " " + std::to_string(shown) +
                           "/2");
            label->gameObject()->SetActive(true);
        }
        if (engine::GameObject* empty = emptyContainer.Get()) empty->SetActive(shown == 0);
        if (engine::GameObject* one = claimOneContainer.Get()) one->SetActive(shown == 1);
        if (engine::GameObject* both = claimBothContainer.Get()) both->SetActive(shown == 2);
    }
    engine::Label* timer = state == FreeBagsStateEnum::BothBagsOnCooldown ? timerNoBagAvailableTextRef.Get()
                           : state == FreeBagsStateEnum::OneBagOnCooldown_OneAvailable
                               ? timerOneBagAvailableTextRef.Get()
                               : nullptr;
    const Online::Timer* countdown = bags ? bags->FreeBagTimer() : nullptr;
    if (timer != nullptr && countdown != nullptr)
        timer->SetText(TimerUtility::FormatSeconds(countdown->SecondsRemaining(), false));
    canClick = true;
}

void MainMenuFreeBag::OnClick() {
    if (!canClick) return;
    std::int32_t count = 0;
    const BagsManager* bags = bagsManager();
    if (bags != nullptr && bags->CanClaimFreeBag(count)) canClick = false;
    // Iterates over a copy, so a listener may change OnBagAction during the call without
    // invalidating the loop.
    const BagAction listeners = OnBagAction;
    for (const auto& listener : listeners) listener();
}

void MainMenuFreeBag::OnDisable() {
    canClick = true;
}
