#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frame/ui/rewards/BaseCardUI.h"
#include "online/models/CommonRecords.h"

// One card slot of the rewards reveal, large (one card at a time) or small (the end screen): spawns the card
// of a currency value with its rarity, name and amount labels, and animates it in and its content.
class BagRewardsPopupItemContainer : public engine::Behaviour {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;

    static constexpr const char* amountLabelFormat = "x{0}";
    static constexpr float bagAnimationSyncDelay = 0.5f;
    static constexpr float idleParticlesDelay = 0.5f;
    static constexpr float moveYOffset = -650.0f;
    static constexpr float animationDuration = 0.5f;
    static constexpr float highlightAnimationDuration = 0.35f;
    static constexpr float highlightAnimationFinishDelay = 0.2f;

    // Scene data; the labels may be absent.
    engine::Ref<engine::Label> rarityName;
    engine::Ref<engine::Label> itemName;
    engine::Ref<engine::Label> amountLabel;
    engine::Ref<engine::RectTransform> itemContainer;

    engine::Ref<engine::RectTransform> cardInstanceRT;

    // The spawned card, or null: a currency that is neither plain nor a character or gear shard has none.
    BaseCardUI* LoadCurrencyValue(const CurrencyValue& value, bool withProgressBar, bool prepareAnimation);
    // The card of the given type, stretched over the slot and loaded with the value; null when the template
    // is missing or carries no card.
    BaseCardUI* SpawnCard(CardType cardType, const CurrencyValue& value, engine::RectTransform* parent,
                          const std::optional<BaseCardUI::Options>& options, bool prepareAnimation);
    void PrepareShowAnimation();
    void AnimateCard(std::function<void()> completeCallback);
    void AnimateCardContent(std::function<void()> completeCallback);
    void KillAnimation();
};
