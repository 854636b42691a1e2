/*
 * Shows one unlock, a character or a piece of gear, with its rarity frame, check mark, name and
 * picture. A gear picture is simply spawned, but a character's portrait loads its sprites
 * afterwards: LoadCharacter spawns it, OnEnable starts LoadPortrait once, and IsLoaded reports
 * when the portrait is done.
 */
#include "menus/career/CareerUIPanelArenaUnlockItem.h"

#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace {

// Shared by characters and gear, which differ only in the check that is passed in. The callers
// wrap that check in a generic lambda, which forwards the three pointers with their own types.
// Without a session the item counts as locked.
template <class Save, class Unlocked>
bool IsUnlocked(const Save& save, Unlocked unlocked) {
    const IOnlineSession* session = IOnlineSession::Instance();
    if (session == nullptr) return false;
    const auto config = session->GameConfig();
    const auto inventory = session->Inventory();
    return unlocked(&save, config.get(), inventory.get());
}

}  // namespace

void CareerUIPanelArenaUnlockItem::LoadCharacter(const CharacterSave& save, const CharacterModel& model) {
    isCharacter = true;
    if (RarityFrameContainer* frame = rarityFrame.Get()) frame->SelectRarity(model.rarityId, false, true);
    if (engine::GameObject* mark = checkMark.Get())
        mark->SetActive(
            IsUnlocked(save, [](auto... a) { return CharacterSaveExtensions::IsUnlocked(a...); }));
    if (engine::Label* name = itemName.Get())
        name->SetText(model.details ? model.details->name : model.charId);
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    const std::string portrait = registry ? registry->GetCharacterPortraitUIPrefab(model.charId) : "";
    // A portrait that is not registered is skipped, and the item keeps its frame and name without
    // a picture.
    if (!portrait.empty() && engine::Templates::IsRegistered(portrait))
        if (engine::GameObject* go = engine::Templates::Instantiate(portrait, characterContainer.Get()))
            charUI = go->GetComponent<CharacterMenuCharacterPortraitCarouselSprites>();
    // If the item is already active, its own OnEnable may have run before there was a portrait, so
    // it is called again here. An inactive item starts its portrait when it is enabled.
    if (gameObject()->activeInHierarchy()) OnEnable();
}

void CareerUIPanelArenaUnlockItem::OnEnable() {
    CharacterMenuCharacterPortraitCarouselSprites* portrait = charUI.Get();
    // The flag makes the portrait start once, however often the item is disabled and enabled.
    if (portrait == nullptr || portraitStarted_) return;
    portraitStarted_ = true;
    StartRoutine(LoadPortrait());
}

engine::Routine CareerUIPanelArenaUnlockItem::LoadPortrait() {
    // The portrait's loaders wake with the item; they take a sprite from the next frame on.
    co_await engine::NextFrame{};
    if (CharacterMenuCharacterPortraitCarouselSprites* portrait = charUI.Get())
        portrait->StartLoading(true, true);
}

// Gear has nothing to wait for. A character without a portrait counts as not loaded.
bool CareerUIPanelArenaUnlockItem::IsLoaded() const {
    if (!isCharacter) return true;
    const CharacterMenuCharacterPortraitCarouselSprites* portrait = charUI.Get();
    return portrait != nullptr && portrait->IsLoaded();
}

void CareerUIPanelArenaUnlockItem::LoadGear(const GearSave& save, const GearModel& model) {
    isCharacter = false;
    if (RarityFrameContainer* frame = rarityFrame.Get()) frame->SelectRarity(model.rarityId, false, true);
    if (engine::GameObject* mark = checkMark.Get())
        mark->SetActive(IsUnlocked(save, [](auto... a) { return GearSaveExtensions::IsUnlocked(a...); }));
    // The name is looked up under the gear's id plus "_NAME", while a character takes its name
    // from its model.
    if (engine::Label* name = itemName.Get())
        name->SetText(LocalizationManager::Text(model.gearId + "_NAME"));
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    const std::string picture = registry ? registry->GetGearUIPrefab(model.gearId) : "";
    if (!picture.empty() && engine::Templates::IsRegistered(picture))
        engine::Templates::Instantiate(picture, container.Get());
}
