#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// A touch moves through these once per frame at most: Began, then Moved or Stationary while held, then
// Ended or Canceled for exactly one frame before it leaves the list.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the left mouse button, as finger -1) as seen in the current frame. Positions are screen
// pixels with the origin at the bottom-left corner and y growing upwards.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;   // movement since the previous frame
    float deltaTime = 0.0f;  // unscaled seconds since the previous frame
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
