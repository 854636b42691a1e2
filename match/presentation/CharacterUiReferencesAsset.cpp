/*
 * A card set counts as valid only when all six sprite references report a valid runtime key;
 * checking stops at the first that does not.
 */
#include "match/presentation/CharacterUiReferencesAsset.h"

bool CharacterUiReferencesAsset::IsValid() const {
    for (const AssetReferenceSprite* reference : {&selectionBgRef, &selectionImageRef, &loadoutBgRef,
                                                  &portraitBgRef, &portraitImageRef, &portraitLockedRef})
        if (!IsAssetReferenceValid(*reference)) return false;
    return true;
}

bool CharacterUiReferencesAsset::IsAssetReferenceValid(const AssetReferenceSprite& reference) {
    return reference.RuntimeKeyIsValid();
}
