/*
 * Resolves the random source for a draw by looking the model up afresh on each call, so a caller
 * leaves its fallback as soon as a model exists.
 */
#include "match/field/MatchStreams.h"

#include "match/Initialiser.h"
#include "match/model/GameModeData.h"

GameModeData* MatchStreams::CurrentModel() {
    const Initialiser* initialiser = Initialiser::instance();
    return initialiser != nullptr ? initialiser->gameModeData.get() : nullptr;
}

engine::RandomSource& MatchStreams::Of(MatchRandomStream purpose, engine::RandomSource& fallback) {
    GameModeData* model = CurrentModel();
    return model != nullptr ? model->Random().Stream(purpose) : fallback;
}
