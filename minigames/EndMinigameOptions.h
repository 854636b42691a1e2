#pragma once

#include <cstdint>

// What the minigame end screen reports of a play: the verdict and the score in the field of its mode.
class EndMinigameOptions {
public:
    bool Win = false;
    float ScorePower = 0.0f;
    std::int32_t ScoreAccuracy = 0;
    std::int32_t ScoreCurve = 0;
};
