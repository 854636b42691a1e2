#pragma once

#include "frame/ui/widgets/AssetReferenceSprite.h"

// Data asset: the sprites of one character's menu cards (selection, loadout and portrait art).
class CharacterUiReferencesAsset {
public:
    AssetReferenceSprite selectionBgRef;
    AssetReferenceSprite selectionImageRef;
    AssetReferenceSprite loadoutBgRef;
    AssetReferenceSprite portraitBgRef;
    AssetReferenceSprite portraitImageRef;
    AssetReferenceSprite portraitLockedRef;

    // All six references name a catalogue key (checked in the order above).
    bool IsValid() const;
    static bool IsAssetReferenceValid(const AssetReferenceSprite& reference);
};
