#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "frame/ui/rewards/RarityFrameContainer.h"
#include "menus/character/CharacterMenuCharacterPortraitCarouselSprites.h"
#include "online/models/CharacterRecords.h"

// One character or gear item of an arena's unlocks column (small in the grid, large in the list): its
// rarity frame, name, picture, and a check mark once the player has unlocked it.
class CareerUIPanelArenaUnlockItem : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using CharacterModel = Online::Server::Models::CharacterModel;
    using GearSave = Online::Server::Models::GearSave;
    using GearModel = Online::Server::Models::GearModel;

    // Scene data.
    engine::Ref<RarityFrameContainer> rarityFrame;
    engine::Ref<engine::GameObject> checkMark;
    engine::Ref<engine::Label> itemName;  // optional
    engine::Ref<engine::Transform> container;
    engine::Ref<engine::Transform> characterContainer;

    // Runtime.
    engine::Ref<CharacterMenuCharacterPortraitCarouselSprites> charUI;
    bool isCharacter = false;
    engine::Event<> OnClickEvent;

    void LoadCharacter(const CharacterSave& save, const CharacterModel& model);
    void LoadGear(const GearSave& save, const GearModel& model);
    void OnClick() { OnClickEvent.Raise(); }
    // A gear item always; a character item once its portrait's pictures are there (never without one).
    bool IsLoaded() const;

protected:
    // A kept portrait loads its pictures the first time the item shows.
    void OnEnable() override;

private:
    engine::Routine LoadPortrait();
    bool portraitStarted_ = false;
};
