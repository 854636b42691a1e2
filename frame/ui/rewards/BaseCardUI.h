#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/CardType.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "frame/ui/rewards/RarityFrameContainer.h"
#include "frame/ui/widgets/RewardVisualStateEnum.h"
#include "frame/ui/widgets/UiGenericData.h"
#include "online/models/CommonRecords.h"

// One currency amount shown as a card: a currency pile, a bag, a character, a gear item or a rarity token,
// in a rarity-coloured frame with a title and an amount or a progress bar. Reward screens copy the card
// template the registry picks and load it with the amount.
class BaseCardUI : public engine::Behaviour {
public:
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using CardType = ::CardType;

    struct Options {
        bool showLevelProgressBar = false;
        bool loadoutCharacterImage = false;
        bool smallRewardPrefab = false;
        bool showTitle = true;
        float contentScale = 1.0f;
        bool showFrame = true;
        bool showBackground = true;
        bool withText = true;
    };

    static constexpr std::string_view amountTextFormat = "x{0}";

    // Scene data.
    engine::Ref<engine::Transform> titleContainer;
    engine::Ref<CurrencyAndIconUI> title;
    engine::Ref<RarityFrameContainer> rarityFrame;
    engine::Ref<engine::Transform> contentContainer;  // receives the card's picture
    engine::Ref<engine::GameObject> amountContainer;
    engine::Ref<engine::Label> amountText;
    std::shared_ptr<UiGenericData> uiGenericData;

    virtual void AnimateValue(float duration) = 0;
    // Without options the card uses a new Options record.
    virtual void LoadCurrencyValue(const CurrencyValue& currencyValue,
                                   const std::optional<Options>& options = std::nullopt) = 0;
    virtual void SetPreviewIcon(const std::string& iconName) { (void)iconName; }
    virtual void SetRewardVisualState(RewardVisualStateEnum visualState) { (void)visualState; }

protected:
    // "x{0}" with the value, and the amount container on.
    void ShowAmount(std::int32_t value);
    void SetTitleVisible(bool visible);
    void SelectFrame(FrameColor color, bool showBottombar, bool showFrame);
    // A copy of the template in the content container, replacing the picture this card put there before;
    // null when the template is not registered.
    engine::GameObject* SpawnContent(const std::string& templateName);

private:
    engine::Ref<engine::GameObject> spawnedContent_;
};
