#pragma once

#include <optional>
#include <string>

#include "frame/ui/rewards/CharacterMenuCharacterPreviewCarouselSprites.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "online/models/CharacterRecords.h"

// The shards of a character, or an owned character, as a card with the character's view.
class CharacterCardUI : public GearCardUI {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;

    // The copied character view.
    engine::Ref<CharacterMenuCharacterPreviewCarouselSprites> characterUI;

    void SetRewardVisualState(RewardVisualStateEnum visualState) override;
    // The loadout view, the small reward view or the reward view, as the options say.
    void LoadContent(const std::string& id, const Options& options) override;
    // An owned character: its frame, name and view, and its upgrade bar while it is unlocked. No save
    // counts as locked.
    void LoadCharacterSave(const CharacterSave* characterSave, const CharacterModel& characterModel,
                           const std::optional<Options>& options = std::nullopt);
};
