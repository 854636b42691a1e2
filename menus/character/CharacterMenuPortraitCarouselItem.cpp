/*
 * Fills one portrait tile from a character save and refreshes it on request. Init copies the save,
 * spawns the portrait template under its container and picks the look, but leaves the art's own
 * loading to a later Reload or LoadCharacter(true). The later steps work on the copy in
 * myCharacter, so a change in the profile shows only after Reload. An empty myCharacter makes the
 * art steps return early.
 */
#include "menus/character/CharacterMenuPortraitCarouselItem.h"

#include <utility>

#include "engine/core/Templates.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "meta/progress/FTUEManager.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/session/AzureOnlineManager.h"

void CharacterMenuPortraitCarouselItem::Init(const CharacterSave* save, ClickAction onClick,
                                             const std::string& carouselIdOfItem) {
    gameObject()->SetName("PortraitCarouselItem-" + (save ? save->charId : std::string()));
    myCharacter = save ? std::optional<CharacterSave>(*save) : std::nullopt;
    carouselId = carouselIdOfItem;
    clickAction_ = std::move(onClick);
    // Must follow the assignment of myCharacter, whose id picks the template. The
    // LoadCharacter(false) after it only switches the two containers.
    SpawnPortrait();
    LoadCharacter(false);
    if (NotificationDotUI* dot = notificationDotUI.Get()) {
        if (myCharacter)
            dot->SetId(myCharacter->charId);
        else
            dot->DisableTriggers();
    }
    if (FTUEManager* tutorial = FTUEManager::instance();
        tutorial && !tutorial->IsStepCompleted(FTUEManager::FtueStep::StepCharAttributes))
        tutorial->RequestShowStep(FTUEManager::FtueStep::StepCharAttributes);
}

void CharacterMenuPortraitCarouselItem::OnClick() {
    if (clickAction_) clickAction_(this);
}

void CharacterMenuPortraitCarouselItem::SpawnPortrait() {
    engine::Transform* parent = portraitContainer.Get();
    if (!myCharacter || parent == nullptr) return;
    // Going from the last child down keeps the remaining indices valid even if a destroyed child
    // leaves its parent at once.
    for (int i = parent->childCount(); i-- > 0;) engine::Destroy(parent->GetChild(i)->gameObject());
    // The old sprites belonged to the children being destroyed. Clearing the reference here means
    // a character without art leaves LoadCharacterPortrait nothing to start.
    sprites = nullptr;
    const UIPrefabsReferenceManager* prefabs = UIPrefabsReferenceManager::instance();
    const std::string name = prefabs ? prefabs->GetCharacterPortraitUIPrefab(myCharacter->charId) : "";
    // A character without portrait art gets a tile without art.
    if (name.empty() || !engine::Templates::IsRegistered(name)) return;
    if (engine::GameObject* art = engine::Templates::Instantiate(name, parent))
        sprites = art->GetComponent<CharacterMenuCharacterPortraitCarouselSprites>();
}

void CharacterMenuPortraitCarouselItem::LoadCharacter(bool loadPortrait) {
    if (myCharacter && loadPortrait) LoadCharacterPortrait(true);
    if (engine::GameObject* look = defaultContainer.Get()) look->SetActive(myCharacter.has_value());
    if (engine::GameObject* look = comingSoonContainer.Get()) look->SetActive(!myCharacter.has_value());
}

void CharacterMenuPortraitCarouselItem::LoadCharacterPortrait(bool carouselMode) {
    CharacterMenuCharacterPortraitCarouselSprites* art = sprites.Get();
    if (!myCharacter || art == nullptr) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    // Without an online manager, configuration or profile, the unlock check receives null for the
    // part that is absent, and loading still starts.
    art->StartLoading(CharacterSaveExtensions::IsUnlocked(&*myCharacter, config.get(),
                                                          profile ? &profile->inventoryProfile : nullptr),
                      carouselMode);
}

void CharacterMenuPortraitCarouselItem::Reload() {
    if (!myCharacter) return;
    const AzureOnlineManager* online = AzureOnlineManager::instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (profile) {
        const auto& saves = profile->charactersProfile.charactersDict;
        // A character absent from the profile keeps its earlier copy, and its art is loaded again
        // all the same.
        if (auto it = saves.find(myCharacter->charId); it != saves.end()) myCharacter = it->second;
    }
    LoadCharacter(true);
}

void CharacterMenuPortraitCarouselItem::AfterSnappedToItem() {
    if (NotificationDotUI* dot = notificationDotUI.Get()) dot->OnClick();
}
