#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "menus/bars/NotificationDotUI.h"
#include "menus/character/CharacterMenuCharacterPortraitCarouselSprites.h"
#include "online/models/CharacterRecords.h"

// One portrait of the character panel's strip (reused as a character tile elsewhere): the character's
// portrait art, or the coming-soon look for an empty slot, with the character's new and upgrade dot.
class CharacterMenuPortraitCarouselItem : public engine::Behaviour {
public:
    using CharacterSave = Online::Server::Models::CharacterSave;
    using ClickAction = std::function<void(CharacterMenuPortraitCarouselItem*)>;

    // Scene data.
    engine::Ref<engine::GameObject> defaultContainer;
    engine::Ref<engine::GameObject> comingSoonContainer;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Transform> portraitContainer;
    engine::Ref<NotificationDotUI> notificationDotUI;

    // Runtime.
    std::optional<CharacterSave> myCharacter;  // none for a coming-soon slot
    std::string carouselId;
    engine::Ref<CharacterMenuCharacterPortraitCarouselSprites> sprites;

    void Init(const CharacterSave* save, ClickAction onClick, const std::string& carouselIdOfItem);
    void SpawnPortrait();
    void LoadCharacter(bool loadPortrait);
    void LoadCharacterPortrait(bool carouselMode);
    // The save read again from the profile, and the art with it.
    void Reload();
    // The strip settled on this character: its dot counts as seen.
    void AfterSnappedToItem();
    // Bound to the button.
    void OnClick();

private:
    ClickAction clickAction_;
};
