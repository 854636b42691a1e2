#pragma once

#include "engine/core/Behaviour.h"

// The tag of a shooting-grid anchor: how good a shot at it is without and with a wall (0 worst, 10 best)
// and which side of the goal it lies on. The bot picks its targets from tagged anchors.
class AnchorType : public engine::Behaviour {
public:
    enum class Quadrant { Left = 0, Right = 1, Center = 2 };

    int scoreRating = 0;
    int wallRating = 0;
    Quadrant quadrant = Quadrant::Center;
};
