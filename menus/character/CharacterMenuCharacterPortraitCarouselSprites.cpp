/*
 * Switches a portrait between its locked and unlocked look and hands the matching sprite
 * references to the loaders. StartLoading is the entry point. References come from the shared
 * asset when it is valid, otherwise from the component's own fields. While the background is still
 * loading, a routine waits to hide the placeholder, and IsLoaded can be polled for the state of
 * the visible loaders.
 */
#include "menus/character/CharacterMenuCharacterPortraitCarouselSprites.h"

#include "engine/core/Transform.h"

void CharacterMenuCharacterPortraitCarouselSprites::StartLoading(bool unlocked, bool carouselMode) {
    if (engine::GameObject* locked = lockedContainer.Get()) locked->SetActive(!unlocked);
    if (engine::GameObject* shown = defaultContainer.Get()) shown->SetActive(unlocked);
    const CharacterUiReferencesAsset* references =
        characterUiReferences && characterUiReferences->IsValid() ? characterUiReferences.get() : nullptr;
    const auto load = [](const engine::Ref<AssetReferenceSpriteLoader>& loader,
                         const AssetReferenceSprite& reference) {
        if (AssetReferenceSpriteLoader* target = loader.Get()) target->SetSprite(reference);
    };
    if (!unlocked) {
        load(characterLockedPortrait, references ? references->portraitLockedRef : characterLockedRef);
    } else {
        load(characterBG, references ? references->portraitBgRef : bgRef);
        load(characterPortrait, references ? references->portraitImageRef : characterRef);
        // A wait left from an earlier call is stopped first, so a repeated StartLoading does not
        // leave two routines running for the same placeholder.
        if (waitRoutine_) StopRoutine(waitRoutine_);
        const AssetReferenceSpriteLoader* background = characterBG.Get();
        if (background == nullptr || !background->IsLoading()) {
            // Already there (or nothing to wait for): no frame with the placeholder.
            if (engine::GameObject* placeholder = defaultBG.Get()) placeholder->SetActive(false);
        } else {
            // The placeholder is not touched here; it is hidden once the background loader stops
            // loading or is gone.
            waitRoutine_ = StartRoutine(HideDefaultBackgroundOnceLoaded());
        }
    }
    if (!carouselMode)
        if (AssetReferenceSpriteLoader* background = characterBG.Get())
            background->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
}

engine::Routine CharacterMenuCharacterPortraitCarouselSprites::HideDefaultBackgroundOnceLoaded() {
    const engine::WaitUntil loaded{[this] {
        const AssetReferenceSpriteLoader* background = characterBG.Get();
        return background == nullptr || !background->IsLoading();
    }};
    co_await loaded;
    if (engine::GameObject* placeholder = defaultBG.Get()) placeholder->SetActive(false);
}

bool CharacterMenuCharacterPortraitCarouselSprites::IsLoaded() const {
    // A loader shows its spinner from its creation until asked for a sprite; the one of the hidden look
    // (locked or unlocked) is never asked and would keep the art from ever counting as loaded.
    for (const auto* loader : {&characterBG, &characterPortrait, &characterLockedPortrait})
        if (const AssetReferenceSpriteLoader* l = loader->Get();
            l && l->IsLoading() && l->gameObject()->activeInHierarchy())
            return false;
    // A missing loader, or one on an inactive object, counts as loaded.
    return true;
}
