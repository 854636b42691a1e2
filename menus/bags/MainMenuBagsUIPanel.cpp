/*
 * Builds the home screen's row of bag cells and turns taps into a claim, the unlock popup or a
 * short hint. LoadBags rebuilds the whole row on Init and on each change the bags manager reports,
 * while Update derives every cell's state from its bag each frame. Taps end in OnBagClick or
 * OnFreeBagClick, which share claim_ so that one claim routine runs at a time. A claim shows a
 * spinner, awaits the manager and hands the rewards to Reveal. The change callback captures this
 * panel, so both Reset and OnDestroy unsubscribe.
 */
#include "menus/bags/MainMenuBagsUIPanel.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "engine/ui/RectTransform.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/rewards/BundleProvenience.h"
#include "menus/bags/BagRewardsPopupUIPanel.h"
#include "menus/bags/BagUnlockPopupOptions.h"
#include "meta/economy/BagsManager.h"
#include "meta/economy/InventoryManager.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

using Online::Server::Models::BagModel;
using Online::Server::Models::CurrencyRewards;
using Online::Server::Models::FtueStep;

BagsManager* MainMenuBagsUIPanel::Bags() {
    const GameplayManagerHost* host = GameplayManagerHost::instance();
    return host ? host->BagsManager() : nullptr;
}

void MainMenuBagsUIPanel::Init(UIPanelOptionsPtr) {
    LoadBags();
    // The flag keeps a repeated Init from registering twice. Without a manager it stays false, so
    // a later Init can still subscribe.
    if (BagsManager* bags = Bags(); bags && !subscribed_) {
        bags->OnBagsChanged.Register(EmptyVoidDelegate::Callback::Keyed(this, [this] { LoadBags(); }));
        subscribed_ = true;
    }
    GlobalCallbacks::OnEnterMainMenuNavUI.NotifyAction();
}

void MainMenuBagsUIPanel::Reset() {
    Unsubscribe();
    DestroyCells();
}

void MainMenuBagsUIPanel::OnDestroy() {
    Unsubscribe();
    BaseUIPanel::OnDestroy();
}

void MainMenuBagsUIPanel::Unsubscribe() {
    if (!subscribed_) return;
    // Cleared first, so that OnDestroy after Reset finds nothing left to do. The empty lambda
    // passed below only carries the key: the registration is found by this panel's address, not by
    // the function.
    subscribed_ = false;
    if (BagsManager* bags = Bags())
        bags->OnBagsChanged.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
}

void MainMenuBagsUIPanel::DestroyCells() {
    if (engine::Transform* parent = bagSlotsContainer.Get()) {
        // Collected first, so that switching off or destroying a child cannot shift the indices
        // still to be visited.
        std::vector<engine::GameObject*> children;
        for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
        for (engine::GameObject* child : children) {
            // Off at once, so the row stops taking taps and ticking this frame.
            child->SetActive(false);
            engine::Destroy(child);
        }
    }
    // Dropped with the objects, so that Update does not go over cells of the old row.
    bagSlotsList.clear();
    freeBag_.Reset();
}

// Makes a holder of fixed size under the row for one cell. The free bag takes index 0 and bag slot
// n takes n + 1, so the bag in slot 0 sits in "BagSlot 1".
engine::Transform* MainMenuBagsUIPanel::SlotObject(int index) {
    engine::GameObject* slot =
        engine::GameObject::Create(engine::Format("BagSlot {0}", index), bagSlotsContainer.Get());
    engine::RectTransform* rect = engine::RectTransform::Ensure(slot);
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->SetSizeDelta(bagSlotSize);
    return slot->transform();
}

void MainMenuBagsUIPanel::LoadBags() {
    DestroyCells();
    BagsManager* bags = Bags();
    // Built before the manager check below, so the free bag's cell appears even when there is no
    // manager.
    if (engine::GameObject* free = engine::Templates::Instantiate(freeBagPrefab, SlotObject(0))) {
        freeBag_ = free->GetComponent<MainMenuFreeBag>();
        if (MainMenuFreeBag* cell = freeBag_.Get()) cell->OnBagAction.push_back([this] { OnFreeBagClick(); });
    }
    if (bags == nullptr) return;
    const auto click = [this](std::shared_ptr<BagData> bag) { OnBagClick(std::move(bag)); };
    const auto unlockClick = [this](std::shared_ptr<BagData> bag) { OnBagUnlockClick(std::move(bag)); };
    for (const auto& [slot, bag] : bags->GetBagSlots()) {
        engine::GameObject* cellObject = engine::Templates::Instantiate(bagPrefab, SlotObject(slot + 1));
        MainMenuBag* cell = cellObject ? cellObject->GetComponent<MainMenuBag>() : nullptr;
        if (cell == nullptr) continue;
        cell->LoadBag(bag, click, unlockClick);
        bagSlotsList.emplace_back(cell);
    }

    FTUEManager* ftue = FTUEManager::instance();
    if (ftue == nullptr) return;
    const std::shared_ptr<BagData> first = bags->GetBagFromSlot(0);
    const InventoryManager* inventory = InventoryManager::instance();
    // The tutorial step needs a bag in slot 0 whose unlock cost the player can pay in full; owning
    // exactly the price is enough. If any part is missing, the step is hidden instead.
    const bool affordable = first && first->bagModel && first->unlockCost && inventory &&
                            inventory->GetCurrentAmount(first->unlockCost->id) >= first->unlockCost->value;
    if (affordable && !ftue->IsStepCompleted(FtueStep::StepBagNew)) {
        ftue->RequestShowStep(FtueStep::StepBagNew);
        if (MainMenuBag* tutorialCell = ftueBag.Get()) {
            // The row is rebuilt on every bag change while the tutorial cell stays: one pair of callbacks.
            tutorialCell->OnBagAction.clear();
            tutorialCell->OnUnlockBagAction.clear();
            tutorialCell->LoadBag(first, click, unlockClick);
        }
    } else {
        ftue->RequestHideStep(FtueStep::StepBagNew);
    }
}

void MainMenuBagsUIPanel::Update() {
    // Needs a pass of its own, because a cell's look depends on bags later in the row: with slot 2
    // unlocking, an idle bag in slot 0 must show as waiting for another slot, not as ready to
    // start.
    bool anyUnlocking = false;
    for (const auto& ref : bagSlotsList)
        if (const MainMenuBag* cell = ref.Get(); cell && cell->bagData() && cell->bagData()->IsUnlocking())
            anyUnlocking = true;
    for (const auto& ref : bagSlotsList) {
        MainMenuBag* cell = ref.Get();
        if (cell == nullptr) continue;
        const std::shared_ptr<BagData>& bag = cell->bagData();
        using State = MainMenuBag::SlotState;
        // The order of the tests matters. A claimable bag stays claimable while another one
        // unlocks, so that test comes before the unlocking ones. The test for no unlocking bag
        // cannot catch a bag that is unlocking itself, since the first pass would have set the
        // flag for it.
        State state;
        if (!bag || !bag->bagModel)
            state = State::NoBagInSlot;
        else if (bag->CanClaim())
            state = State::CanClaimCurrentSlot;
        else if (!anyUnlocking)
            state = State::CanStartUnlockAnySlot;
        else if (bag->IsUnlocking())
            state = bag->CanSkipWithAd() ? State::UnlockInProgressCurrentSlotSkipAdAvailable
                                         : State::UnlockInProgressCurrentSlotNoSkip;
        else
            state = State::UnlockInProgressOtherSlot;
        cell->UpdateBagSlot(state);
    }
}

std::int32_t MainMenuBagsUIPanel::UnlockingCount() const {
    const BagsManager* bags = Bags();
    return bags ? bags->UnlockingBagCount() : 0;
}

// Decides by the bag's condition: no model means an empty slot and gives a hint, a finished bag is
// claimed at once, and anything else opens the unlock popup. While a claim runs, all of these are
// ignored, the popup included.
void MainMenuBagsUIPanel::OnBagClick(std::shared_ptr<BagData> bagData) {
    // One claim at a time: its reveal must not be lost to a second one.
    if (claim_.IsRunning() || !bagData) return;
    if (!bagData->bagModel) {
        ShowPopup(PopupType::WinMatches);
        return;
    }
    if (bagData->CanClaim()) {
        claim_ = StartRoutine(ClaimBag(*bagData->bagModel));
        return;
    }
    auto options = std::make_shared<BagUnlockPopupOptions>();
    options->bagData = std::move(bagData);
    if (BaseUIContainer* container = BaseUIContainer::instance())
        container->ShowPanel(UIPanel::BagUnlockPopup, options);
}

// Takes the same path as a tap on the cell, so the unlock button spends nothing here; paying is
// left to the popup.
void MainMenuBagsUIPanel::OnBagUnlockClick(std::shared_ptr<BagData> bagData) {
    OnBagClick(std::move(bagData));
}

void MainMenuBagsUIPanel::OnFreeBagClick() {
    if (claim_.IsRunning()) return;
    // Filled by the manager's check as an output argument; only the yes or no answer is used here.
    std::int32_t count = 0;
    const BagsManager* bags = Bags();
    if (bags != nullptr && bags->CanClaimFreeBag(count)) {
        claim_ = StartRoutine(ClaimFreeBag());
        return;
    }
    ShowPopup(PopupType::FreeBag);
}

void MainMenuBagsUIPanel::ShowPopup(PopupType type) {
    std::string message;
    switch (type) {
        case PopupType::WinMatches:
            message = LocalizationManager::Text("POPUP_WIN_MATCHES");
            break;
        case PopupType::FreeBag: {
            const IOnlineSession* online = IOnlineSession::Instance();
            const auto config = online ? online->GameConfig() : nullptr;
            const std::int64_t seconds = config && config->bagsConfig ? config->bagsConfig->freeBagTimer : 0;
            const LocalizationManager* texts = LocalizationManager::instance();
            // The text takes whole hours, rounded down: 14400 seconds give 4 and 5400 give 1.
            // Without a config the value is 0.
            message = texts ? texts->GetStringF("POPUP_FREE_BAGS", seconds / 3600)
                            : LocalizationManager::Text("POPUP_FREE_BAGS");
            break;
        }
        case PopupType::QueueFull:
            message = LocalizationManager::Text("POPUP_QUEUE_FULL");
            break;
        case PopupType::OneAtATime:
            message = LocalizationManager::Text("POPUP_ONE_BAG_AT_A_TIME");
            break;
    }
    if (PopupFactory* factory = PopupFactory::instance()) factory->ShowSimpleTemporaryPopup(message);
}

namespace {

void Reveal(std::shared_ptr<BagModel> bag, std::shared_ptr<CurrencyRewards> rewards, BundleProvenience from) {
    auto options = std::make_shared<BagRewardsPopupOptions>();
    options->bagModel = std::move(bag);
    options->multipleRewards = std::move(rewards);
    options->provenience = from;
    IRewardsReveal::ShowRewards(options);
}

}  // namespace

// Takes the model by value so that the routine owns a copy: a bag change during the wait rebuilds
// the row and may drop the record the tap came from, and the reveal still needs the model
// afterwards.
engine::Routine MainMenuBagsUIPanel::ClaimBag(BagModel bagModel) {
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::Bag_Start_Unlock);
    // Hidden on every path, also when the routine is stopped with the panel.
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    engine::Task<std::shared_ptr<CurrencyRewards>> claim = bags->ClaimBagAsync(bagModel);
    co_await claim;
    co_await engine::NextFrame{};
    // Hidden here rather than at the end of the routine, so that the spinner is gone before the
    // rewards open.
    spinner.Hide();
    // The result is read only after success. A failed claim becomes null and, like an empty reward
    // set, ends without a reveal.
    std::shared_ptr<CurrencyRewards> rewards = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    if (!rewards || BagsProfileExtensions::Count(rewards.get()) == 0) co_return;
    Reveal(std::make_shared<BagModel>(bagModel), std::move(rewards), BundleProvenience::BagSlot);
}

engine::Routine MainMenuBagsUIPanel::ClaimFreeBag() {
    ServerCallSpinner spinner(true);
    BagsManager* bags = Bags();
    if (bags == nullptr) co_return;
    // Taken before the claim starts, so that the reveal names the bag that was first in line at
    // that moment, whatever the claim changes in the manager.
    std::shared_ptr<BagModel> first = bags->GetFirstFreeBag();
    engine::Task<std::shared_ptr<CurrencyRewards>> claim = bags->ClaimFreeBagAsync();
    co_await claim;
    co_await engine::NextFrame{};
    spinner.Hide();
    std::shared_ptr<CurrencyRewards> rewards = claim.IsCompletedSuccessfully() ? claim.Result() : nullptr;
    if (!rewards || BagsProfileExtensions::Count(rewards.get()) == 0) co_return;
    Reveal(std::move(first), std::move(rewards), BundleProvenience::FreeBag);
}
