#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ui/widgets/AssetReferenceSprite.h"
#include "frame/ui/widgets/AssetReferenceSpriteLoader.h"
#include "match/presentation/CharacterUiReferencesAsset.h"

// The portrait art of one character (a template per character): the portrait over its background while
// unlocked, the locked portrait otherwise, with a placeholder background until the real one is there.
class CharacterMenuCharacterPortraitCarouselSprites : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> defaultBG;
    engine::Ref<AssetReferenceSpriteLoader> characterBG;
    engine::Ref<AssetReferenceSpriteLoader> characterPortrait;
    engine::Ref<AssetReferenceSpriteLoader> characterLockedPortrait;
    AssetReferenceSprite bgRef;
    AssetReferenceSprite characterRef;
    AssetReferenceSprite characterLockedRef;
    engine::Ref<engine::GameObject> lockedContainer;
    engine::Ref<engine::GameObject> defaultContainer;
    std::shared_ptr<CharacterUiReferencesAsset> characterUiReferences;

    // Outside the carousel (the arena unlocks) the background is drawn at twice the size.
    void StartLoading(bool unlocked, bool carouselMode);
    // None of the loaders of the shown look is still loading.
    bool IsLoaded() const;

private:
    engine::Routine HideDefaultBackgroundOnceLoaded();
    engine::RoutineHandle waitRoutine_;
};
