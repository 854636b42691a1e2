#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "frame/ui/rewards/BaseCardUI.h"
#include "frame/ui/rewards/CharacterMenuLoadoutProgresBar.h"
#include "frame/ui/rewards/CurrencyDetails.h"

// The shards of a gear item as a card: the item's picture in its rarity frame, and either the count or the
// upgrade bar moving from the amount before the reward to the amount now.
class GearCardUI : public BaseCardUI {
public:
    struct ItemDetails {
        std::int32_t level = 0;
        std::int32_t requiredShardsForUpgrade = 0;
        bool isAtMaxLevel = false;
    };

    // Scene data.
    engine::Ref<UI::CharacterMenu::CharacterMenuLoadoutProgresBar> progressBar;

    bool contentLoaded = false;
    std::int32_t previousAmount = 0;
    std::int32_t currentAmount = 0;

    // Moves the bar from the amount before the reward to the amount now; nothing unless the bar shows
    // progress (a count, a hidden text or the max-level mark have nothing to move).
    void AnimateValue(float duration) override;
    void LoadCurrencyValue(const CurrencyValue& currencyValue,
                           const std::optional<Options>& options = std::nullopt) override;
    // The item's picture, once per card.
    virtual void LoadContent(const std::string& id, const Options& options);
    void LoadWithProgressBar(const CurrencyValue& currencyValue, const CurrencyDetails& details);
    void LoadWithAmount(const CurrencyValue& currencyValue);
    void HideText();
    void HideExtras();
    // An owned (or not yet owned) gear item: its frame (no bottom bar for a starter item), name and picture,
    // and its upgrade bar while it is unlocked.
    void LoadGearSave(const Online::Server::Models::GearSave* gearSave,
                      const Online::Server::Models::GearModel& gearModel,
                      const std::optional<Options>& options = std::nullopt);
    // From the player's save of the item; an item the player has no save of yet counts as a new one at
    // level 1. Types other than gear and character shards give zeros.
    ItemDetails GetItemDetails(const CurrencyDetails& details) const;

protected:
    void SetProgressBarVisible(bool visible);
    // Names from the configuration are shown as plain text.
    static std::string DisplayName(const CurrencyDetails& details);

private:
    bool progressShown_ = false;
};
