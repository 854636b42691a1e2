#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Half-line from origin along a unit direction (normalised whenever it is set; zero stays zero).
class Ray {
public:
    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : origin_(origin), direction_(Vector3::Normalize(direction)) {}

    constexpr Vector3 origin() const { return origin_; }
    constexpr Vector3 direction() const { return direction_; }
    constexpr void SetOrigin(Vector3 origin) { origin_ = origin; }
    void SetDirection(Vector3 direction) { direction_ = Vector3::Normalize(direction); }

    constexpr Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_;
};

class Ray2D {
public:
    constexpr Ray2D() = default;
    Ray2D(Vector2 origin, Vector2 direction) : origin_(origin), direction_(Vector2::Normalize(direction)) {}

    constexpr Vector2 origin() const { return origin_; }
    constexpr Vector2 direction() const { return direction_; }
    constexpr void SetOrigin(Vector2 origin) { origin_ = origin; }
    void SetDirection(Vector2 direction) { direction_ = Vector2::Normalize(direction); }

    constexpr Vector2 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector2 origin_;
    Vector2 direction_;
};

// Plane of points p with Dot(normal, p) + distance == 0; normal is unit length, and the positive side is
// the one it points to.
struct Plane {
    Vector3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;

    constexpr Plane() = default;
    Plane(Vector3 inNormal, float inDistance) : normal(Vector3::Normalize(inNormal)), distance(inDistance) {}
    Plane(Vector3 inNormal, Vector3 inPoint)
        : normal(Vector3::Normalize(inNormal)), distance(-Vector3::Dot(normal, inPoint)) {}
    // Through three points; the normal follows Cross(b - a, c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c) : Plane(Vector3::Cross(b - a, c - a), a) {}

    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    constexpr Vector3 ClosestPointOnPlane(Vector3 point) const {
        return point - normal * GetDistanceToPoint(point);
    }

    // True when the ray meets the plane ahead of its origin; enter is the distance along the ray (negative
    // when the plane is behind, 0 when the ray runs parallel to it).
    bool Raycast(const Ray& ray, float& enter) const {
        float along = Vector3::Dot(ray.direction(), normal);
        float toPlane = -Vector3::Dot(ray.origin(), normal) - distance;
        if (Mathf::Approximately(along, 0.0f)) {
            enter = 0.0f;
            return false;
        }
        enter = toPlane / along;
        return enter > 0.0f;
    }
};

}  // namespace engine
