#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class RectTransform;

// Screen points against UI rectangles. Screen space is the UI's world space (pixels, bottom-left origin);
// a point is projected straight along the view axis onto the rectangle's plane. Nothing here inverts a
// matrix: the rectangle's axes are carried forward to the screen and the 2x2 system is solved there, so a
// zero scale on any level (or a rectangle seen edge-on) gives false and (0, 0), never NaN.
class RectTransformUtility {
public:
    // The point in the rectangle's local space (pivot at the origin). False when it cannot be mapped.
    static bool ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screenPoint, Vector2& localPoint);
    // Whether the point lies inside the rectangle (minimum edges in, maximum edges out).
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
    // The world point on the rectangle's plane under the screen point.
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector3& worldPoint);
    // The screen point of a world position (UI world space is screen space).
    static Vector2 WorldToScreenPoint(Vector3 worldPoint) { return {worldPoint.x, worldPoint.y}; }
};

}  // namespace engine
