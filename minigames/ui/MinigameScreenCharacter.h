#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "match/presentation/CharatcerSkinController.h"

class GameModeData;

// The local player's character on a minigame screen: once the scene's character controller exists (and a
// frame later), the loading cameras come on and the character is placed on the left; `loaded` gets its skin
// controller, or none when nothing was placed. `loaded` must outlive the routine (a field of the screen that
// runs it).
engine::Routine LoadMinigameScreenCharacter(std::shared_ptr<GameModeData> model,
                                            engine::Ref<CharatcerSkinController>* loaded);
