#pragma once

#include "minigames/TargetType.h"

// What one targets shot (or time-out) hit.
struct TargetShotResult {
    bool success = false;
    TargetType type = TargetType::Common;
    int score = 0;
};
