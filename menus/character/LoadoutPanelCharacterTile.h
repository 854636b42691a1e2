#pragma once

#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "online/models/CharacterRecords.h"

class AzureSdk;

// The loadout's character as a card; a tap opens the character panel. The tile owns its card and reloads it
// when the character's level changes in the profile.
class LoadoutPanelCharacterTile : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;

    // Scene data.
    engine::Ref<engine::Transform> cardContainer;
    engine::Ref<engine::Label> nameLabel;  // the character's name and level, beside the card

    std::optional<CharacterSave> characterSave;
    engine::Ref<CharacterCardUI> cardUI;

    // An id missing from the profile or the configuration empties the tile (logged).
    void LoadCharacter(const CharacterSave* save);
    void LoadCard(const CharacterSave& save, const CharacterModel& model);
    void ClearCard();
    void OnClick();
    void OnProfileUpdated();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void ShowName(const CharacterSave* save);
    std::weak_ptr<AzureSdk> sdk_;
};
