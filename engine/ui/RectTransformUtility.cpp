/*
 * Maps screen points onto the plane of a UI rectangle. ScreenPointToLocalPoint solves for the
 * local x and y, and the other two instance queries start from its answer: one tests it against
 * the rectangle, the other carries it forward again to world space.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPoint(const RectTransform* rect, Vector2 screenPoint,
                                                   Vector2& localPoint) {
    localPoint = Vector2::Zero();
    if (!rect) return false;
    rect->ForceUpdateRectTransforms();
    const Vector3 origin = rect->TransformPoint(Vector3::Zero());
    const Vector3 u = rect->TransformVector(Vector3(1.0f, 0.0f, 0.0f));
    const Vector3 v = rect->TransformVector(Vector3(0.0f, 1.0f, 0.0f));
    // Cramer's rule for a * u + b * v = d, where d runs from the pivot to the point. With u = (2,
    // 0), v = (0, 4) and d = (6, 8), det is 8, a is 24 / 8 = 3 and b is 16 / 8 = 2.
    const double det = static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    if (det == 0.0 || !std::isfinite(det)) return false;
    const double dx = static_cast<double>(screenPoint.x) - origin.x;
    const double dy = static_cast<double>(screenPoint.y) - origin.y;
    const double a = (dx * v.y - static_cast<double>(v.x) * dy) / det;
    const double b = (static_cast<double>(u.x) * dy - dx * u.y) / det;
    const auto fa = static_cast<float>(a);
    const auto fb = static_cast<float>(b);
    // A quotient that fits a double can overflow a float, so the check follows the narrowing.
    if (!std::isfinite(fa) || !std::isfinite(fb)) return false;
    localPoint = {fa, fb};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
    Vector2 local;
    if (!ScreenPointToLocalPoint(rect, screenPoint, local)) return false;
    return rect->rect().Contains(local);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                              Vector3& worldPoint) {
    worldPoint = Vector3::Zero();
    Vector2 local;
    if (!ScreenPointToLocalPoint(rect, screenPoint, local)) return false;
    worldPoint = rect->TransformPoint(Vector3(local.x, local.y, 0.0f));
    return true;
}

}  // namespace engine
