/*
 * Turns a running shot number into one enabled shot of the level and the position to kick from.
 * EnableElements switches whole objects on, while ActivateShotAndGetKickPosition toggles the
 * shots' enabled state.
 */
#include "minigames/MinigameCurveLevelElement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

void MinigameCurveLevelElement::EnableElements() {
    for (const auto& ref : curveShotElementsList)
        if (CurveShotElement* shot = ref.Get()) shot->gameObject()->SetActive(true);
}

engine::Vector3 MinigameCurveLevelElement::ActivateShotAndGetKickPosition(int shotIndex) {
    if (curveShotElementsList.empty()) {
        engine::Log::Error("MinigameCurveLevelElement: the level has no shots");
        return transform()->position();
    }
    const int count = static_cast<int>(curveShotElementsList.size());
    // The second modulo folds negative numbers into range: with 3 shots, 4 gives 1 and -1 gives
    // (-1 + 3) % 3 = 2.
    const int index = ((shotIndex % count) + count) % count;
    CurveShotElement* chosen = curveShotElementsList[static_cast<std::size_t>(index)].Get();
    for (const auto& ref : curveShotElementsList)
        if (CurveShotElement* shot = ref.Get()) shot->SetEnabled(shot == chosen);
    if (chosen == nullptr) return transform()->position();
    chosen->ActivateSpecialGateVariant();
    const engine::Transform* spot = chosen->KickPosition();
    return spot ? spot->position() : chosen->transform()->position();
}
