/*
 * Builds one reward card inside a slot and animates it. Loading looks the currency up in the
 * inventory, picks a card template by its kind, spawns the card under the slot and fills the
 * labels beside it. cardInstanceRT joins the two halves: spawning sets it, and the animations work
 * on it or, without a card, finish at once. An animated reveal needs a load with prepareAnimation,
 * then AnimateCard, then AnimateCardContent, because the amount label stays at scale zero until
 * the last of them. A static slot needs the load alone.
 */
#include "menus/bags/BagRewardsPopupItemContainer.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/text/CompositeFormat.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "frame/sound/SoundManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "meta/economy/InventoryManager.h"
#include "online/ProfileHelpers/BundleExtensions.h"

using Online::Server::Models::CurrencyType;
using Online::Server::Models::RarityType;

namespace {

void ShowLabel(const engine::Ref<engine::Label>& label, const std::string& text) {
    engine::Label* target = label.Get();
    if (target == nullptr) return;
    target->SetText(text);
    target->gameObject()->SetActive(true);
}

void HideLabel(const engine::Ref<engine::Label>& label) {
    if (engine::Label* target = label.Get()) target->gameObject()->SetActive(false);
}

void ScaleNow(const engine::Ref<engine::Label>& label, float scale) {
    if (engine::Label* target = label.Get()) target->transform()->SetLocalScale({scale, scale, scale});
}

void PlaySound(SoundType sound) {
    if (SoundManager* manager = SoundManager::instance()) manager->PlaySound(sound);
}

}  // namespace

// Plain currencies get a currency card with the three labels hidden; shards get a character or
// gear card with the labels filled in. Other kinds return null before anything is spawned, so the
// caller must be ready to drop the slot.
BaseCardUI* BagRewardsPopupItemContainer::LoadCurrencyValue(const CurrencyValue& value, bool withProgressBar,
                                                            bool prepareAnimation) {
    const InventoryManager* inventory = InventoryManager::instance();
    const CurrencyDetails details = inventory ? inventory->GetCurrencyDetails(value.id) : CurrencyDetails{};
    engine::RectTransform* parent = itemContainer.Get();
    if (details.currencyType == CurrencyType::Generic) {
        BaseCardUI* card = SpawnCard(CardType::Currency, value, parent, std::nullopt, prepareAnimation);
        HideLabel(rarityName);
        HideLabel(itemName);
        HideLabel(amountLabel);
        return card;
    }
    if (details.currencyType != CurrencyType::ShardCurrency) return nullptr;
    BaseCardUI::Options options;
    options.showLevelProgressBar = withProgressBar;
    options.loadoutCharacterImage = false;
    BaseCardUI* card = nullptr;
    if (details.rarityType == RarityType::Character)
        card = SpawnCard(CardType::Character, value, parent, options, prepareAnimation);
    else if (details.rarityType == RarityType::Gear)
        card = SpawnCard(CardType::Gear, value, parent, options, prepareAnimation);
    else
        return nullptr;
    ShowLabel(rarityName, BundleExtensions::GetRarityName(details.rarityId));
    ShowLabel(itemName, details.displayName);
    // The amount goes through "x{0}", so a value of 25 reads "x25".
    ShowLabel(amountLabel, engine::Format(amountLabelFormat, value.value));
    return card;
}

BaseCardUI* BagRewardsPopupItemContainer::SpawnCard(CardType cardType, const CurrencyValue& value,
                                                    engine::RectTransform* parent,
                                                    const std::optional<BaseCardUI::Options>& options,
                                                    bool prepareAnimation) {
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    // Missing options count as wanting the progress bar, so the plain currency card asks the
    // registry for that variant.
    const bool withProgressBar = !options || options->showLevelProgressBar;
    const std::string name = registry ? registry->GetUICard(cardType, withProgressBar) : std::string();
    engine::GameObject* go =
        name.empty() ? nullptr : engine::Templates::Instantiate(name, parent ? parent->transform() : nullptr);
    BaseCardUI* card = go ? go->GetComponent<BaseCardUI>() : nullptr;
    if (card == nullptr) {
        // The template was instantiated but carries no card component, so the stray object is
        // removed before null is returned.
        if (go != nullptr) engine::Destroy(go);
        engine::Log::Warning("Rewards: no card template for " + value.id);
        return nullptr;
    }
    engine::RectTransform* rect = engine::RectTransform::Ensure(go);
    // Anchors from 0 to 1 with zero offsets make the card fill its parent. This must come before
    // the animation is prepared, which shifts the card from this position.
    rect->SetRect({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    cardInstanceRT = rect;
    if (prepareAnimation) PrepareShowAnimation();
    go->SetName(engine::Format("{0}x{1}", value.value, value.id));
    card->LoadCurrencyValue(value, options);
    return card;
}

// Sets the starting pose: card and labels at scale zero, and the card moved by moveYOffset, so one
// resting at y 0 starts at -650. Calling it twice would move the card twice.
void BagRewardsPopupItemContainer::PrepareShowAnimation() {
    if (engine::RectTransform* card = cardInstanceRT.Get()) {
        card->SetLocalScale({0.0f, 0.0f, 0.0f});
        const engine::Vector2 at = card->anchoredPosition();
        card->SetAnchoredPosition({at.x, at.y + moveYOffset});
    }
    ScaleNow(rarityName, 0.0f);
    ScaleNow(itemName, 0.0f);
    ScaleNow(amountLabel, 0.0f);
}

// Brings the card in. With the present constants the sound and the growth start at 0.5 s, the card
// is at rest at 1.0 s, and the rarity and name labels then take 0.15 s to appear. The amount label
// is left for AnimateCardContent.
void BagRewardsPopupItemContainer::AnimateCard(std::function<void()> completeCallback) {
    engine::RectTransform* card = cardInstanceRT.Get();
    if (card == nullptr) {
        // Without a card the callback runs at once, inside this call, so the caller must have its
        // own state ready beforehand.
        if (completeCallback) completeCallback();
        return;
    }
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    // The card is the sequence's target, which is what KillAnimation uses to find it.
    sequence.SetTarget(card);
    sequence.InsertCallback(bagAnimationSyncDelay, [] { PlaySound(SoundType::Bag_Open_Tap); });
    sequence.Insert(bagAnimationSyncDelay,
                    engine::Tweens::Scale(card, 1.0f, animationDuration).SetEase(engine::Ease::OutSine));
    sequence.Insert(
        bagAnimationSyncDelay,
        engine::UiTweens::AnchorPos(card, {0.0f, 0.0f}, animationDuration).SetEase(engine::Ease::OutExpo));
    const float labelsAt = bagAnimationSyncDelay + animationDuration;
    if (engine::Label* label = rarityName.Get())
        sequence.Insert(labelsAt, engine::Tweens::Scale(label->transform(), 1.0f, 0.15f));
    if (engine::Label* label = itemName.Get())
        sequence.Insert(labelsAt, engine::Tweens::Scale(label->transform(), 1.0f, 0.15f));
    sequence.OnComplete(std::move(completeCallback));
}

// Pulses the card and brings the amount in. The card reaches 1.1 at 0.35 s and is back at 1.0 at
// 0.45 s; the 0.2 s pause then puts the callback at 0.65 s.
void BagRewardsPopupItemContainer::AnimateCardContent(std::function<void()> completeCallback) {
    engine::RectTransform* card = cardInstanceRT.Get();
    if (card == nullptr) {
        if (completeCallback) completeCallback();
        return;
    }
    engine::Sequence sequence = engine::Tweens::CreateSequence();
    sequence.SetTarget(card);
    sequence.InsertCallback(0.0f, [] { PlaySound(SoundType::Bag_Open_Item_Reveal); });
    sequence.Insert(
        0.0f, engine::Tweens::Scale(card, 1.1f, highlightAnimationDuration).SetEase(engine::Ease::InOutBack));
    if (engine::Label* label = amountLabel.Get())
        sequence.Insert(0.0f, engine::Tweens::Scale(label->transform(), 1.0f, 0.15f));
    sequence.Insert(highlightAnimationDuration, engine::Tweens::Scale(card, 1.0f, 0.1f));
    sequence.AppendInterval(highlightAnimationFinishDelay);
    sequence.OnComplete(std::move(completeCallback));
}

// Cuts the card's animation short and puts the card in its resting pose, full size at the centre,
// where AnimateCard would have taken it.
void BagRewardsPopupItemContainer::KillAnimation() {
    engine::RectTransform* card = cardInstanceRT.Get();
    if (card == nullptr) return;
    engine::Tweens::Kill(card);
    card->SetLocalScale({1.0f, 1.0f, 1.0f});
    card->SetAnchoredPosition({0.0f, 0.0f});
}
