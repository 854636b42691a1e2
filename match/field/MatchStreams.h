#pragma once

#include "engine/math/Random.h"
#include "match/model/MatchRandom.h"

class GameModeData;

// Where the scene's field pieces take their random draws: the purpose's stream of the match the scene
// plays (the initialiser's model), or, in a scene that plays none, a source of fixed seed that the caller
// keeps, so a scene on its own still repeats its draws.
class MatchStreams {
public:
    static engine::RandomSource& Of(MatchRandomStream purpose, engine::RandomSource& fallback);
    // The model the scene's initialiser holds; null without an initialiser or before the hand-over.
    static GameModeData* CurrentModel();
};
