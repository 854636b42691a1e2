#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/spine/CallbackGenerics.h"
#include "menus/character/CharacterMenuMainScreenStats.h"
#include "online/models/CharacterRecords.h"

// One card of the character carousel: the character's art, texts, stats, level and shard progress, and the
// upgrade and equip buttons. The card runs the upgrade against the backend, one at a time: the upgrade
// button and its overlay are off from the tap until the reply, so a double tap buys one level.
class CharacterMenuCharacterPreviewCarouselItem : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;

    // Scene data.
    engine::Ref<engine::GameObject> selectedHighlight;
    engine::Ref<engine::GameObject> characterPreviewLockedOverlay;
    engine::Ref<CharacterMenuMainScreenStats> stats;
    engine::Ref<engine::Label> levelLabel;  // the level, or the level with shard progress
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> upgradeOverlayButton;
    engine::Ref<engine::Label> upgradeGoldCost;
    engine::Ref<engine::Button> equipButton;
    engine::Ref<engine::Transform> charUIContainer;
    engine::Ref<engine::GameObject> comingSoonContainer;
    engine::Ref<engine::GameObject> defaultContainer;
    engine::Ref<engine::Label> characterName;
    engine::Ref<engine::Label> backstory;
    engine::Ref<engine::Label> gender;
    engine::Ref<engine::Label> age;
    engine::Ref<engine::Label> height;
    engine::Ref<engine::Label> foot;

    std::string characterId;
    std::string carouselId;
    std::optional<CharacterSave> characterSave;
    bool isUnlocked = false;

    GenericVoidDelegate<CharacterMenuCharacterPreviewCarouselItem*> OnItemSelected;
    GenericVoidDelegate<bool, std::int32_t> OnInvalidUpgrade;  // not enough coins, required amount

    void LoadCharacter(const std::string& id, const std::string& carousel);
    void LoadDescription(const CharacterModel& model);
    void LoadCharacterImages();
    void LoadPreview() {}
    void UpdateSelectedHighlight(bool selected);
    void LoadUpgradeProgress(const CharacterSave& save);

    // Bound to the buttons.
    void EquipCharacter();
    void UpgradeCharacter();
    void OnUpgradeOverlayClick();

    bool IsUpgrading() const { return upgrading_; }

    // The height label: metres unchanged with the metric preference on; otherwise the digits and points
    // read as metres and shown in feet with one decimal, or the text unchanged when they are no number.
    static std::string FormatHeight(const std::string& text, bool metric);

private:
    engine::Routine UpgradeRoutine();
    void SetUpgrading(bool upgrading);
    bool upgrading_ = false;
};
