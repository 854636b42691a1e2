/*
 * Draws one bag slot and passes taps on it to the registered callbacks. LoadBag stores the bag and
 * adds the callbacks; after that UpdateBagSlot has to be called again and again, as the bags panel
 * does each frame, to move the countdown and to swap the visible containers when the state
 * changes. A tap on a claimable bag clears canClick, which locks both tap handlers until LoadBag
 * or OnDisable sets it again.
 */
#include "menus/bags/MainMenuBag.h"

#include <cctype>
#include <string>
#include <utility>

#include "frame/localization/LocalizationManager.h"
#include "frame/spine/TimerUtility.h"
#include "frame/ui/UiRefs.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"

using Online::Server::Models::FtueStep;

namespace {

using ui_refs::SetActive;

std::string BagName(const Online::Server::Models::BundleDetails& details) {
    if (!details.displayNameLocalizationId.empty())
        return LocalizationManager::Text(details.displayNameLocalizationId);
    for (const char* rarity : {"Common", "Rare", "Epic", "Legendary"})
        if (details.displayName == rarity) {
            std::string id = std::string("RARITY_") + rarity;
            // Turns "RARITY_Common" into the text id "RARITY_COMMON". The cast to unsigned char is
            // needed because toupper is undefined for negative char values.
            for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return LocalizationManager::Text(id);
        }
    return details.displayName;
}

}  // namespace

// Callbacks are appended, not replaced, so loading a cell that stays alive a second time makes one
// tap fire twice unless both lists are cleared first. Empty callbacks are skipped, and a bag
// without a model leaves the name and icon as they were.
void MainMenuBag::LoadBag(std::shared_ptr<BagData> bagData,
                          std::function<void(std::shared_ptr<BagData>)> clickCallback,
                          std::function<void(std::shared_ptr<BagData>)> clickUnlockCallback) {
    canClick = true;
    bagData_ = std::move(bagData);
    if (clickCallback) OnBagAction.push_back(std::move(clickCallback));
    if (clickUnlockCallback) OnUnlockBagAction.push_back(std::move(clickUnlockCallback));
    if (bagData_ && bagData_->bagModel) SetDisplayName(bagData_->bagModel->bundleId);
}

void MainMenuBag::SetDisplayName(const std::string& bundleId) {
    if (nameLabels.empty()) return;
    std::string name;
    std::string icon;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    if (bundles) {
        auto it = bundles->bundleModelsDict.find(bundleId);
        if (it != bundles->bundleModelsDict.end() && it->second.details) {
            name = BagName(*it->second.details);
            icon = it->second.details->icon;
        }
    }
    // Set even when no bundle was found, so that an unknown id blanks the labels instead of
    // leaving the previous bag's name.
    for (const auto& label : nameLabels)
        if (engine::Label* l = label.Get()) l->SetText(name);
    const engine::Sprite sprite = bagPrefabs ? bagPrefabs->GetBagIcon(icon) : engine::Sprite{};
    for (const auto& image : bagIcons)
        if (engine::Image* i = image.Get()) i->SetSprite(sprite);
}

void MainMenuBag::UpdateBagSlot(SlotState state) {
    // Comes before the early return because the countdown must move on while the state stays the
    // same. It works from the state stored by the previous call, as the new one is stored further
    // down.
    if (bagData_) UpdateTimers();
    if (state == slotState_ || state == SlotState::Undefined) return;
    slotState_ = state;
    // Each call sets all six elements, so nothing of the previous state can stay visible. A new
    // state has to decide on every one of them.
    const auto looks = [&](bool empty, bool unlock, bool unlocking, bool claim, bool slotTag, bool adTag) {
        SetActive(emptyContainer, empty);
        SetActive(unlockContainer, unlock);
        SetActive(unlockingContainer, unlocking);
        SetActive(claimContainer, claim);
        SetActive(slotTagElement, slotTag);
        SetActive(skipWithAdTagElement, adTag);
    };
    switch (state) {
        case SlotState::NoBagInSlot:
            looks(true, false, false, false, false, false);
            break;
        case SlotState::CanStartUnlockAnySlot:
            looks(false, true, false, false, true, false);
            ShowUnlockDuration();
            break;
        case SlotState::UnlockInProgressCurrentSlotNoSkip:
            looks(false, false, true, false, false, false);
            break;
        case SlotState::UnlockInProgressCurrentSlotSkipAdAvailable:
            looks(false, false, true, false, false, true);
            break;
        // Shares the unlock container with a bag that may start; the missing slot tag is what sets
        // the two apart.
        case SlotState::UnlockInProgressOtherSlot:
            looks(false, true, false, false, false, false);
            ShowUnlockDuration();
            break;
        case SlotState::CanClaimCurrentSlot:
            looks(false, false, false, true, false, false);
            break;
        case SlotState::Undefined:
            break;
    }
}

void MainMenuBag::ShowUnlockDuration() {
    engine::Label* label = unlockDuration.Get();
    if (label == nullptr) return;
    const std::int64_t seconds =
        bagData_ && bagData_->unlockSettings ? bagData_->unlockSettings->unlockTimeInSeconds : 0;
    label->SetText(TimerUtility::FormatSeconds(seconds, false));
    label->gameObject()->SetActive(true);
}

// Needs bagData_ to be set, which UpdateBagSlot checks before calling. The price shows only while
// the bag is unlocking and has a cost, since the optional is read without a further check.
void MainMenuBag::UpdateTimers() {
    const bool unlockingHere = slotState_ == SlotState::UnlockInProgressCurrentSlotNoSkip ||
                               slotState_ == SlotState::UnlockInProgressCurrentSlotSkipAdAvailable;
    engine::Label* timer = unlockingTimer.Get();
    if (!unlockingHere) {
        if (timer) timer->gameObject()->SetActive(false);
        return;
    }
    if (bagData_->timer && timer) {
        timer->SetText(bagData_->timer->GetRemainingSecondsFormatted());
        timer->gameObject()->SetActive(true);
    }
    if (CurrencyAndIconUI* price = cost.Get()) {
        const bool shown = bagData_->IsUnlocking() && bagData_->unlockCost.has_value();
        if (shown) price->SetText(*bagData_->unlockCost);
        price->gameObject()->SetActive(shown);
    }
}

void MainMenuBag::OnClick() {
    if (!canClick) return;
    // A claimed cell takes no second tap until it is loaded again.
    if (bagData_ && bagData_->CanClaim()) canClick = false;
    if (FTUEManager* ftue = FTUEManager::instance()) ftue->RequestHideStep(FtueStep::StepBagNew);
    // The loop runs over a copy because a listener may disable this cell, for example by
    // rebuilding the row, and OnDisable clears the list that would otherwise be walked.
    const BagAction listeners = OnBagAction;
    for (const auto& listener : listeners) listener(bagData_);
}

void MainMenuBag::OnUnlockNowClick() {
    // The same guard as a tap on the cell: a claim under way takes no second one.
    if (!canClick) return;
    if (bagData_ && bagData_->CanClaim()) canClick = false;
    const BagAction listeners = OnUnlockBagAction;
    for (const auto& listener : listeners) listener(bagData_);
}

void MainMenuBag::OnDisable() {
    // The lock goes together with the callbacks, so a cell that is enabled again must pass through
    // LoadBag before its taps reach anyone.
    canClick = true;
    OnBagAction.clear();
    OnUnlockBagAction.clear();
}
