/*
 * Runs the reveal of granted rewards as a tap-driven state machine, one bag after another. A
 * request flies plain currencies to the top bar, goes to the frame's popup, waits in the queue or
 * opens the panel. Init then copies the rewards, closes the other panels and builds the cards, and
 * the end of the opening animation shows the bag or goes straight to the end screen. From there
 * OnClick picks the next step from state; the card callbacks check state before moving on, since a
 * tap may have overtaken them. Reset restores the scene and the saved panels before queued rewards
 * are shown.
 */
#include "menus/bags/BagRewardsPopupUIPanel.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/FrameRewardsReveal.h"
#include "menus/bags/BagUnlockAnimationController.h"
#include "menus/home/MainMenuCameraController.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/BagsProfileExtensions.h"

using Online::Server::Models::CurrencyRewards;
using Online::Server::Models::CurrencyValue;
using Online::Server::Models::FtueStep;
using CameraView = MainMenuCameraController::CameraView;

namespace {

// Returns null when the id, the session, the config, the bundle or its details are missing. The
// callers read that as a bag without a model or without an icon.
const Online::Server::Models::BundleDetails* DetailsOf(const std::string& bundleId) {
    if (bundleId.empty()) return nullptr;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto bundles = online ? online->BundlesConfig() : nullptr;
    if (!bundles) return nullptr;
    auto it = bundles->bundleModelsDict.find(bundleId);
    if (it == bundles->bundleModelsDict.end() || !it->second.details) return nullptr;
    return it->second.details.get();
}

void ScaleTo(const engine::Ref<engine::Transform>& target, float scale, float duration, float delay = 0.0f) {
    if (engine::Transform* t = target.Get()) engine::Tweens::Scale(t, scale, duration).SetDelay(delay);
}

void ScaleNow(const engine::Ref<engine::Transform>& target, float scale) {
    if (engine::Transform* t = target.Get()) t->SetLocalScale({scale, scale, scale});
}

void SetActive(const engine::Ref<engine::Transform>& target, bool active) {
    if (engine::Transform* t = target.Get()) t->gameObject()->SetActive(active);
}

// Gathers the children before destroying them, so the loop over the parent's child list does not
// depend on how destruction changes that list.
void DestroyChildren(engine::Transform* parent) {
    if (parent == nullptr) return;
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < parent->childCount(); ++i) children.push_back(parent->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

void SetCameraView(CameraView view) {
    if (MainMenuCameraController* camera = MainMenuCameraController::instance()) camera->SetCameraView(view);
}

}  // namespace

// ---- Entry points ----

void BagRewardsPopupUIPanel::Show(std::shared_ptr<BagRewardsPopupOptions> options,
                                  const BagDisplayOptions& bagDisplayOptions) {
    // Rewards made only of plain currencies skip the panel when the shortcut is on; anything else
    // opens it.
    if (options == nullptr) return;
    const CurrencyRewards* rewards = options->multipleRewards.get();
    if (bagDisplayOptions.useSimpleAnimationForCurrencies && rewards != nullptr &&
        BagsProfileExtensions::ContainsOnlyGenericCurrencies(rewards)) {
        const auto totals = BagsProfileExtensions::GetTotalCurrencies(rewards);
        if (CurrencyAnimationsManager* animations = CurrencyAnimationsManager::instance();
            animations && totals)
            animations->AnimateCurrencies(*totals);
        // Sent even when there was no animation manager or no totals, so listeners hear of the
        // finished purchase either way.
        GlobalCallbacks::OnCurrencyPurchaseFinished.NotifyAction();
        return;
    }
    ShowOver3DBackground(std::move(options));
}

void BagRewardsPopupUIPanel::ShowOver3DBackground(std::shared_ptr<BagRewardsPopupOptions> options) {
    BaseUIContainer* container = BaseUIContainer::instance();
    if (container == nullptr) {
        engine::Log::Warning("Rewards: no panel container to show the reveal in");
        return;
    }
    container->ShowPanel(UIPanel::BagRewardsPopup, std::move(options));
}

// Entry point of the rewards interface. It hands over to the frame's popup when this panel is not
// the one registered in the container, queues while a reveal is open, and otherwise shows the
// rewards with the default display options.
void BagRewardsPopupUIPanel::Show(std::shared_ptr<BagRewardsPopupOptions> shown) {
    if (shown == nullptr) return;
    BaseUIContainer* container = BaseUIContainer::instance();
    // A scene whose container has another rewards panel keeps the frame's popup.
    if (container == nullptr || container->GetPanel(UIPanel::BagRewardsPopup) != this) {
        FrameRewardsReveal::Default().Show(std::move(shown));
        return;
    }
    // Rewards granted while a reveal runs are shown after it, never dropped.
    if (isShowing || (container != nullptr && container->IsOpen(UIPanel::BagRewardsPopup))) {
        queued_.push_back({std::move(shown), BagDisplayOptions::Default()});
        return;
    }
    Show(std::move(shown), BagDisplayOptions::Default());
}

void BagRewardsPopupUIPanel::OnAwake() {
    // A reveal installed already (a test's, another scene's) keeps its place.
    if (IRewardsReveal::Instance() == nullptr) IRewardsReveal::SetInstance(this);
}

void BagRewardsPopupUIPanel::OnDestroy() {
    IRewardsReveal::ClearInstance(this);
    BaseUIPanel::OnDestroy();
}

// ---- Opening ----

void BagRewardsPopupUIPanel::Init(UIPanelOptionsPtr panelOptions) {
    // The cast gives null both for missing options and for options of another type.
    options = std::dynamic_pointer_cast<BagRewardsPopupOptions>(panelOptions);
    // Cleared before the checks, so a failed opening cannot show the rewards of the one before.
    allRewards.reset();
    if (options == nullptr) {
        // Nothing to show: the opening animation's end closes the panel again.
        engine::Log::Error("Rewards: the reveal was opened without its rewards options");
        return;
    }
    // A copy: merging the bags without a model must not change the caller's record.
    if (options->multipleRewards) allRewards = std::make_shared<CurrencyRewards>(*options->multipleRewards);
    // An empty list leaves through the same door: InAnimationFinished finds nothing to show and
    // closes the panel.
    if (!allRewards || allRewards->currencyRewards.empty()) return;
    GlobalCallbacks::OnBundleItemsReceived.NotifyAction(options.get());
    lastClikckTime = 0.0f;
    currentRewardIndex = 0;

    if (BaseUIContainer* container = BaseUIContainer::instance()) {
        // The open panels are noted before they are closed, so Reset can reopen them. This panel
        // is taken out of the list, or it would be reopened as well.
        previousMenuStack = container->GetActivePanels();
        std::erase(previousMenuStack, myPanelType);
        container->CloseAllExcept(myPanelType);
    }
    ResetState();
    // Arms RestoreScene for this opening, as the camera is about to leave the menu view.
    sceneRestored_ = false;
    if (MainMenuCameraController* camera = MainMenuCameraController::instance())
        camera->PrepareBagOpeningAnimation();

    // The first bundle alone decides between the bag and the simple reveal.
    const auto* details = DetailsOf(allRewards->currencyRewards.front().bundleId);
    bagModelId = details ? details->model : std::string();
    use3dBagModel = !bagModelId.empty();
    if (use3dBagModel) {
        SetActive(tapToOpen, true);
        SetActive(rewardCount, true);
        SetCameraView(CameraView::Bag);
    } else {
        SetActive(tapToOpen, false);
        SetActive(rewardCount, false);
        SetCameraView(CameraView::SimpleRewardNoBag);
        // Without a model there is no bag to open one by one, so the values of the later bundles
        // join the first. Bundles of 2, 1 and 3 values become one with 6, and a single end screen
        // shows them together.
        auto& items = allRewards->currencyRewards;
        for (std::size_t i = 1; i < items.size(); ++i)
            items.front().currencyValues.insert(items.front().currencyValues.end(),
                                                items[i].currencyValues.begin(),
                                                items[i].currencyValues.end());
        items.resize(1);
    }
    LoadAllItems();
}

// Needs allRewards to be set; at() throws when the index is past the last bag. LoadAllItems checks
// both before calling.
std::vector<CurrencyValue>& BagRewardsPopupUIPanel::CurrentValues() {
    return allRewards->currencyRewards.at(static_cast<std::size_t>(currentRewardIndex)).currencyValues;
}

// Builds the current bag's cards: a hidden large one for each value that has a card, then a small
// one of each for the end screen. The lists must be empty beforehand, which is why ResetState
// comes first.
void BagRewardsPopupUIPanel::LoadAllItems() {
    if (!allRewards || currentRewardIndex >= static_cast<int>(allRewards->currencyRewards.size())) return;
    std::vector<CurrencyValue> shown;
    for (const CurrencyValue& value : CurrentValues()) {
        // Counts the cards kept so far, so a value that is left out makes no gap in the names.
        const int i = static_cast<int>(canvasGroups.size());
        engine::GameObject* groupObject =
            engine::GameObject::Create("CanvasGroup_" + std::to_string(i), rewardContainer.Get());
        engine::RectTransform::Ensure(groupObject)
            ->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* group = groupObject->AddComponent<engine::CanvasGroup>();
        // The card stays invisible until its turn and never takes taps itself.
        group->SetAlpha(0.0f);
        group->SetInteractable(false);
        group->SetBlocksRaycasts(false);
        engine::GameObject* slot = engine::Templates::Instantiate(largeItemPrefab, groupObject->transform());
        auto* container = slot ? slot->GetComponent<BagRewardsPopupItemContainer>() : nullptr;
        BaseCardUI* card = container ? container->LoadCurrencyValue(value, true, true) : nullptr;
        if (card == nullptr) {
            // Only plain currencies and character or gear shards have cards; the others are left out.
            engine::Log::Warning("Rewards: no card for currency " + value.id +
                                 "; it is left out of the reveal");
            // The slot was created under this group, so it goes too.
            engine::Destroy(groupObject);
            continue;
        }
        // These three lists grow together: one index stands for the same reward in each of them,
        // and rewardIndex relies on that.
        canvasGroups.emplace_back(group);
        rewards.emplace_back(card);
        rewardContainers.emplace_back(container);
        shown.push_back(value);
    }
    // Goes through the values that got a large card, so the end screen leaves out the same ones as
    // the reveal.
    for (const CurrencyValue& value : shown) {
        engine::GameObject* slot = engine::Templates::Instantiate(smallItemPrefab, allRewardsContainer.Get());
        if (auto* container = slot ? slot->GetComponent<BagRewardsPopupItemContainer>() : nullptr)
            container->LoadCurrencyValue(value, false, false);
    }
}

// Returns the panel to an empty start and ignores taps through State::Init. Init, NextBagRoutine
// and Reset call it, so it must work with or without cards present.
void BagRewardsPopupUIPanel::ResetState() {
    state = State::Init;
    rewardIndex = 0;
    blockInput = false;
    ScaleNow(tapToOpen, 0.0f);
    ScaleNow(tapToContinue, 0.0f);
    ScaleNow(rewardCount, 0.0f);
    if (engine::CanvasGroup* group = allRewardsCanvasGroup.Get()) {
        engine::Tweens::Kill(group);
        group->SetAlpha(0.0f);
    }
    // The fades are stopped before their groups are destroyed below, and the lists are then
    // cleared together to keep their indices in step.
    for (const auto& group : canvasGroups)
        if (engine::CanvasGroup* g = group.Get()) engine::Tweens::Kill(g);
    DestroyChildren(rewardContainer.Get());
    DestroyChildren(allRewardsContainer.Get());
    canvasGroups.clear();
    rewards.clear();
    rewardContainers.clear();
    // Stops a hint tween still waiting out its delay, which would otherwise bring the hint back
    // after the reset.
    if (engine::Transform* t = tapToContinue.Get()) engine::Tweens::Kill(t);
}

void BagRewardsPopupUIPanel::InAnimationFinished() {
    if (allRewards && !allRewards->currencyRewards.empty()) {
        InitBag();
        return;
    }
    OnCloseButtonClick();
}

// With a model, the bag is spawned before it is shown and waits for a tap. Without one, the bag's
// hints are hidden and the end screen comes up directly.
void BagRewardsPopupUIPanel::InitBag() {
    if (use3dBagModel) {
        if (BagUnlockAnimationController* bag = BagUnlockAnimationController::instance())
            bag->SpawnBag(bagModelId);
        ShowBagModel();
        LoadNextBagIndicator();
        return;
    }
    SetActive(nextBagContainer, false);
    SetActive(tapToOpen, false);
    SetActive(rewardCount, false);
    ShowEndScreenInstantly();
}

void BagRewardsPopupUIPanel::ShowBagModel() {
    ShowRewardCount();
    if (BagUnlockAnimationController* bag = BagUnlockAnimationController::instance()) bag->ShowBagUnlock();
    ScaleTo(tapToOpen, 1.0f, 0.25f);
}

// Shows how many cards the bag holds and opens it to taps once the counter has grown in, after
// 0.25 s. Until then state is Init and OnClick ignores taps.
void BagRewardsPopupUIPanel::ShowRewardCount() {
    if (engine::Label* text = rewardCountText.Get()) text->SetText(std::to_string(rewards.size()));
    engine::Transform* counter = rewardCount.Get();
    // With no counter there is no tween to wait for, so taps are accepted at once.
    if (counter == nullptr) {
        state = State::TapToOpen;
        return;
    }
    // The callback holds a reference it must resolve first, as the panel may be gone when the
    // tween ends.
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    engine::Tweens::Scale(counter, 1.0f, 0.25f).OnComplete([self] {
        if (BagRewardsPopupUIPanel* panel = self.Get()) panel->state = State::TapToOpen;
    });
}

// Shows the icon of the bag that follows. It is called from InitBag, while the first bag is
// current, hence the fixed index 1; with fewer than two bags, or no icon, the indicator is hidden.
void BagRewardsPopupUIPanel::LoadNextBagIndicator() {
    engine::Transform* indicator = nextBagContainer.Get();
    if (indicator == nullptr) return;
    if (allRewards->currencyRewards.size() < 2) {
        indicator->gameObject()->SetActive(false);
        return;
    }
    indicator->gameObject()->SetActive(true);
    indicator->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::Tweens::Kill(indicator);
    const auto* details = DetailsOf(allRewards->currencyRewards[1].bundleId);
    const engine::Sprite icon =
        details && bagPrefabs ? bagPrefabs->GetBagIcon(details->icon) : engine::Sprite{};
    if (icon.empty()) {
        indicator->gameObject()->SetActive(false);
        return;
    }
    if (engine::Image* image = nextBagImage.Get()) image->SetSprite(icon);
    // The indicator waits 0.4 s and then grows for 0.25 s, reaching full size at 0.65 s.
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetTarget(indicator);
    sequence.AppendInterval(0.4f);
    sequence.Append(engine::Tweens::Scale(indicator, 1.0f, 0.25f).SetEase(engine::Ease::OutBack));
}

// Writes how many rewards are still to come after the one at index, or including it when
// isInitialValue is true. With 3 rewards, index 0 gives 2, or 3 as an initial value; index 2 gives
// 0, which also shrinks the counter away. Past the end the result is negative and is shown as 0.
void BagRewardsPopupUIPanel::UpdateRewardCount(int index, bool isInitialValue) {
    const int remaining = static_cast<int>(rewards.size()) - index - (isInitialValue ? 0 : 1);
    engine::Label* text = rewardCountText.Get();
    if (remaining <= 0) {
        if (text) text->SetText("0");
        ScaleTo(rewardCount, 0.0f, 0.15f);
        return;
    }
    if (text) text->SetText(std::to_string(remaining));
}

// ---- Taps ----

void BagRewardsPopupUIPanel::OnClick() {
    // Both guards are needed: Init covers the steps between states, blockInput the fade to the end
    // screen, during which state still holds its earlier value.
    if (blockInput || state == State::Init) return;
    const float now = engine::Time::time();
    // Zero means no tap yet in this opening, so the first is never refused. A refused tap does not
    // move lastClikckTime, so fast tapping cannot put off the next accepted one.
    if (lastClikckTime > 0.0f && now - lastClikckTime < minClickDelay) return;
    lastClikckTime = now;
    switch (state) {
        case State::TapToOpen:
            ShowFirstReward();
            break;
        case State::AnimateLargeReward:
            FinishLargeItemAnimation();
            break;
        // A tap during the highlight moves on without waiting for it to end.
        case State::HighlightLargeReward:
        case State::ViewLargeReward:
            ShowNextReward();
            break;
        case State::EndScreen:
            OnEndScreenTap();
            break;
        case State::Init:
            break;
    }
}

// Opens the bag and brings in the card at index 0, relying on ResetState having set rewardIndex to
// 0.
void BagRewardsPopupUIPanel::ShowFirstReward() {
    state = State::Init;
    if (BagUnlockAnimationController* bag = BagUnlockAnimationController::instance()) bag->OnBagTap();
    UpdateRewardCount(0, false);
    ScaleTo(tapToOpen, 0.0f, 0.25f);
    // No value of this bag had a card. ShowNextReward raises the index to 1, which is past the
    // empty list, and so goes to the end screen.
    if (rewards.empty()) {
        ShowNextReward();
        return;
    }
    // Set before AnimateCard, because a container without a card calls back immediately and the
    // callback checks this state.
    state = State::AnimateLargeReward;
    if (engine::CanvasGroup* group = canvasGroups[0].Get()) group->SetAlpha(1.0f);
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    if (BagRewardsPopupItemContainer* container = rewardContainers[0].Get())
        container->AnimateCard([self] {
            if (BagRewardsPopupUIPanel* panel = self.Get();
                panel && panel->state == State::AnimateLargeReward)
                panel->HighlightItem(0);
        });
}

// A tap while the card flies in: the card jumps to its resting pose and its highlight starts
// early.
void BagRewardsPopupUIPanel::FinishLargeItemAnimation() {
    if (state != State::AnimateLargeReward) return;
    // Leaving AnimateLargeReward before the kill means a late AnimateCard callback fails its state
    // check and cannot start the highlight twice.
    state = State::Init;
    if (BagRewardsPopupItemContainer* container =
            rewardContainers[static_cast<std::size_t>(rewardIndex)].Get())
        container->KillAnimation();
    HighlightItem(rewardIndex);
}

// Counts the card's value up and pulses the card; when that ends, the reward counts as viewed and
// the tap hint appears.
void BagRewardsPopupUIPanel::HighlightItem(int index) {
    state = State::HighlightLargeReward;
    const auto at = static_cast<std::size_t>(index);
    if (BaseCardUI* card = rewards[at].Get()) card->AnimateValue(amountIncrementAnimationDuration);
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    BagRewardsPopupItemContainer* container = rewardContainers[at].Get();
    // State is already HighlightLargeReward here, so a tap still moves on even without a
    // container.
    if (container == nullptr) return;
    container->AnimateCardContent([self, index] {
        BagRewardsPopupUIPanel* panel = self.Get();
        // The index is checked as well as the state: after a quick tap a later card may be in the
        // same state, and this callback must not end its highlight.
        if (panel == nullptr || panel->state != State::HighlightLargeReward || panel->rewardIndex != index)
            return;
        panel->state = State::ViewLargeReward;
        ScaleTo(panel->tapToContinue, 1.0f, 0.25f, tapToContinueShowDelay);
    });
}

void BagRewardsPopupUIPanel::KillGroupAnimations() {
    // Fades are completed, not killed, so a group halfway through its fade ends at its target
    // value.
    for (const auto& group : canvasGroups)
        if (engine::CanvasGroup* g = group.Get()) engine::Tweens::Complete(g);
}

// Moves on to the next card, or to the end screen after the last. With 3 rewards, the call that
// raises rewardIndex to 3 ends the large cards.
void BagRewardsPopupUIPanel::ShowNextReward() {
    ++rewardIndex;
    UpdateRewardCount(rewardIndex, false);
    if (engine::Transform* hint = tapToContinue.Get()) {
        // Stops a delayed growth of the hint first, so it cannot work against the shrinking.
        engine::Tweens::Kill(hint);
        engine::Tweens::Scale(hint, 0.0f, 0.25f);
    }
    BagUnlockAnimationController* bag = BagUnlockAnimationController::instance();
    if (rewardIndex >= static_cast<int>(rewards.size())) {
        if (bag) bag->SetBagOpened();
        ShowEndScreenDelayed();
        return;
    }
    if (bag) bag->ShowOpenParticlesImmedietlyAndKeepBagOpen();
    // Finishes the fade of an earlier card before starting another, which matters when the player
    // taps faster than 0.25 s per card.
    KillGroupAnimations();
    const auto at = static_cast<std::size_t>(rewardIndex);
    if (rewardIndex > 0)
        if (engine::CanvasGroup* previous = canvasGroups[at - 1].Get()) {
            // The object is held by reference, apart from the lists, so it can be destroyed even
            // if they were cleared or refilled meanwhile.
            engine::Ref<engine::GameObject> previousObject(previous->gameObject());
            engine::Ref<BagRewardsPopupUIPanel> self(this);
            const std::size_t previousAt = at - 1;
            engine::UiTweens::Fade(previous, 0.0f, 0.25f).OnComplete([self, previousObject, previousAt] {
                if (engine::GameObject* go = previousObject.Get()) engine::Destroy(go);
                // ResetState may have emptied the lists before the fade ends, so the index is
                // checked again.
                if (BagRewardsPopupUIPanel* panel = self.Get();
                    panel && previousAt < panel->canvasGroups.size()) {
                    // Entries are emptied but not erased, which keeps the indices of the later
                    // rewards valid.
                    panel->canvasGroups[previousAt].Reset();
                    panel->rewardContainers[previousAt].Reset();
                }
            });
        }
    if (engine::CanvasGroup* group = canvasGroups[at].Get()) group->SetAlpha(1.0f);
    // State comes before AnimateCard, as in ShowFirstReward, because the callback may run inside
    // the call.
    state = State::AnimateLargeReward;
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    const int index = rewardIndex;
    if (BagRewardsPopupItemContainer* container = rewardContainers[at].Get())
        container->AnimateCard([self, index] {
            BagRewardsPopupUIPanel* panel = self.Get();
            if (panel == nullptr || panel->state != State::AnimateLargeReward || panel->rewardIndex != index)
                return;
            panel->HighlightItem(index);
        });
}

// Fades out and destroys the large cards still left. It blocks input, so whoever calls it must
// unblock it; both end screen methods do so in their reached callback.
void BagRewardsPopupUIPanel::FadeOutLargeCards() {
    KillGroupAnimations();
    blockInput = true;
    for (std::size_t i = 0; i < canvasGroups.size(); ++i) {
        engine::CanvasGroup* group = canvasGroups[i].Get();
        // Cards already revealed and faded out have empty entries here.
        if (group == nullptr) continue;
        engine::Ref<engine::GameObject> object(group->gameObject());
        engine::Ref<BagRewardsPopupUIPanel> self(this);
        engine::UiTweens::Fade(group, 0.0f, 0.25f).OnComplete([self, object, i] {
            if (engine::GameObject* go = object.Get()) engine::Destroy(go);
            if (BagRewardsPopupUIPanel* panel = self.Get(); panel && i < panel->canvasGroups.size())
                panel->canvasGroups[i].Reset();
        });
    }
}

// Lets the large cards fade for 0.25 s, then fades the small ones in for 0.25 s. Taps count again
// after 0.5 s, when reached sets the state and lifts the block together.
void BagRewardsPopupUIPanel::ShowEndScreenDelayed() {
    FadeOutLargeCards();
    ScaleTo(tapToContinue, 1.0f, 0.25f, tapToContinueShowDelay);
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    const auto reached = [self] {
        if (BagRewardsPopupUIPanel* panel = self.Get()) {
            panel->state = State::EndScreen;
            panel->blockInput = false;
        }
    };
    engine::CanvasGroup* group = allRewardsCanvasGroup.Get();
    // Without the group nothing can signal the end of a fade, so the end screen is entered
    // directly; otherwise input would stay blocked.
    if (group == nullptr) {
        reached();
        return;
    }
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetTarget(group);
    sequence.AppendInterval(0.25f);
    sequence.Append(engine::UiTweens::Fade(group, 1.0f, 0.25f));
    sequence.OnComplete(reached);
}

// The way in without a bag: the large cards were loaded but never shown, so there is nothing to
// wait for and the small ones fade in within 0.1 s.
void BagRewardsPopupUIPanel::ShowEndScreenInstantly() {
    FadeOutLargeCards();
    ScaleTo(tapToContinue, 1.0f, 0.1f, 0.1f);
    engine::Ref<BagRewardsPopupUIPanel> self(this);
    const auto reached = [self] {
        if (BagRewardsPopupUIPanel* panel = self.Get()) {
            panel->state = State::EndScreen;
            panel->blockInput = false;
        }
    };
    if (engine::CanvasGroup* group = allRewardsCanvasGroup.Get())
        engine::UiTweens::Fade(group, 1.0f, 0.1f).OnComplete(reached);
    else
        reached();
}

// Leads to the next bag if one is left, and otherwise closes the reveal. With 2 bags the first tap
// raises the index to 1 and loads the second; the next raises it to 2 and closes.
void BagRewardsPopupUIPanel::OnEndScreenTap() {
    ++currentRewardIndex;
    if (currentRewardIndex < static_cast<int>(allRewards->currencyRewards.size())) {
        // Taps are ignored from here until the next bag's counter is ready.
        state = State::Init;
        StartRoutine(NextBagRoutine());
        return;
    }
    state = State::Init;
    if (FTUEManager* ftue = FTUEManager::instance(); ftue && !ftue->IsStepCompleted(FtueStep::StepCharMenu))
        ftue->RequestShowStep(FtueStep::StepCharMenu);
    // Copied before closing, so running it does not depend on what closing leaves in options. It
    // runs last, once the menu's camera is back and the bag hidden.
    std::function<void()> endCallback = options ? options->endCallback : nullptr;
    OnCloseButtonClick();
    RestoreScene();
    if (endCallback) endCallback();
}

// Clears the finished bag's cards, lets a frame pass and builds the next ones. The reset must come
// first, since LoadAllItems appends to the lists.
engine::Routine BagRewardsPopupUIPanel::NextBagRoutine() {
    ResetState();
    co_await engine::NextFrame{};
    LoadAllItems();
    ShowBagModel();
}

// Gives the camera back to the menu and hides the bag. Both the last tap and Reset call it; the
// flag makes the second call do nothing, and Init arms it again.
void BagRewardsPopupUIPanel::RestoreScene() {
    if (sceneRestored_) return;
    sceneRestored_ = true;
    if (MainMenuCameraController* camera = MainMenuCameraController::instance()) {
        camera->SetCameraView(CameraView::MainMenu);
        camera->ResetBagOpening();
    }
    if (BagUnlockAnimationController* bag = BagUnlockAnimationController::instance()) bag->HideBag();
}

// ---- Closing ----

void BagRewardsPopupUIPanel::Reset() {
    // Stops the tweens and removes the cards, so nothing of this reveal is left for the next
    // opening.
    ResetState();
    // Closed by anything but the last tap (an intent, a match, a reboot): the menu's scene comes back too.
    RestoreScene();
    allRewards.reset();
    // Counted before the stack is handed over and cleared, because the wait for the queue depends
    // on it: 2 saved panels mean 3 frames.
    const std::size_t reopened = previousMenuStack.size();
    if (!previousMenuStack.empty()) ReopenStack(&previousMenuStack);
    previousMenuStack.clear();
    if (!queued_.empty()) StartRoutine(ShowQueuedRoutine(reopened + 1));
}

engine::Routine BagRewardsPopupUIPanel::ShowQueuedRoutine(std::size_t framesToWait) {
    // The old panels come back one a frame first; the next reveal then saves them again.
    for (std::size_t i = 0; i < framesToWait; ++i) co_await engine::NextFrame{};
    // Plain currencies fly in without the panel; the first that opens it keeps the rest waiting.
    while (!queued_.empty() && !isShowing) {
        // The entry leaves the queue before it is shown, so it cannot be shown twice.
        Queued next = std::move(queued_.front());
        queued_.pop_front();
        // Calls the overload that takes display options, which shows directly; the other one could
        // put the entry back in the queue.
        Show(std::move(next.options), next.display);
    }
}
