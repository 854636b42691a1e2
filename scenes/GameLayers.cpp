/*
 * Registers the header's versus layer number under the name constant that the character selection
 * controller itself holds.
 */
#include "scenes/GameLayers.h"

#include "engine/core/LayerMask.h"
#include "match/presentation/CharacterSelectionController.h"

namespace scenes {

void RegisterGameLayers() {
    engine::LayerMask::SetLayerName(kLoadingCharactersLayer,
                                    CharacterSelectionController::loadingCharactersLayer);
}

}  // namespace scenes
