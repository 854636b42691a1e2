/*
 * Gives the engine a small value type for planar points and directions, with arithmetic,
 * comparison and geometric helpers. The helpers take their vectors by value and return new ones,
 * while indexing, compound assignment, the member Normalize and SmoothDamp's velocity argument
 * write through to the caller's data. Length tests work on sqrMagnitude where they can, so a
 * square root is taken only once the real length is needed. Smoothing is handed to the
 * detail::SmoothDampVector template, which relies on the operators, Dot, Zero and ClampMagnitude
 * defined here.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/VectorSmoothDamp.h"

namespace engine {

// 2D vector: x right, y up.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : x(x), y(y) {}

    static constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vector2 One() { return {1.0f, 1.0f}; }
    static constexpr Vector2 Up() { return {0.0f, 1.0f}; }
    static constexpr Vector2 Down() { return {0.0f, -1.0f}; }
    static constexpr Vector2 Left() { return {-1.0f, 0.0f}; }
    static constexpr Vector2 Right() { return {1.0f, 0.0f}; }

    // Returns a reference, so v[1] = 3 writes y. Any other index throws, and in a constant
    // expression it stops compilation instead.
    constexpr float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Vector2 index must be 0 or 1");
    }
    constexpr float operator[](int index) const {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Vector2 index must be 0 or 1");
    }

    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Returns a unit-length copy, whereas the member Normalize below changes the vector itself.
    // Both use the static Normalize, so they share its cut-off for very short vectors.
    Vector2 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
    // Component-wise, as Scale.
    friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
    // The compound forms reuse the binary operators. The operand is a copy, so v += v is well
    // defined.
    constexpr Vector2& operator+=(Vector2 b) { return *this = *this + b; }
    constexpr Vector2& operator-=(Vector2 b) { return *this = *this - b; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Approximate: closer than 1e-5.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    // A NaN component makes the comparison in operator== false, so such a vector is unequal even
    // to itself.
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    // Zero stays zero when the length is 1e-5 or less.
    static Vector2 Normalize(Vector2 v) {
        float length = v.magnitude();
        return length > 1e-5f ? v / length : Zero();
    }
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector2 from, Vector2 to) {
        // One root of the product replaces two separate lengths. From (1, 0) to (0, 2) this is
        // sqrt(1 * 4) = 2, the dot product is 0 and the angle is 90.
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        // Rounding can push the ratio just past 1 for parallel vectors, and acos would then return
        // NaN.
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    // Positive when `to` is counter-clockwise from `from`.
    static float SignedAngle(Vector2 from, Vector2 to) {
        // The sign comes from the z component of the 3D cross product. From Right() to Up() it is
        // 1 * 1 - 0 * 0 = 1, giving +90; swapping the arguments gives -90.
        return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
    }
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: from (0, 0) to (10, 0) with t = 1.5 gives (15, 0).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    // Steps along the straight line and lands exactly on target when it is within reach. From (0,
    // 0) to (3, 4) with a step of 2, the distance is 5 and the result is (1.2, 1.6). A negative
    // step moves away from target.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float distanceSq = delta.sqrMagnitude();
        // The zero test prevents a division by zero below. The sign test is needed because
        // squaring loses the sign: a step of -10 at distance 5 would otherwise count as reaching
        // the target.
        if (distanceSq == 0.0f ||
            (maxDistanceDelta >= 0.0f && distanceSq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + delta / std::sqrt(distanceSq) * maxDistanceDelta;
    }
    // Shortens v without turning it: (6, 8) limited to 5 becomes (3, 4). An infinite maxLength
    // stays infinite when squared, so v passes through unchanged, which SmoothDamp without a speed
    // limit relies on.
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float lengthSq = v.sqrMagnitude();
        if (lengthSq > maxLength * maxLength) return v / std::sqrt(lengthSq) * maxLength;
        return v;
    }
    // normal must have unit length. Direction (1, -1) on normal (0, 1) has a dot product of -1, so
    // (0, 2) is added and the result is (1, 1).
    static constexpr Vector2 Reflect(Vector2 direction, Vector2 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Rotated 90 degrees counter-clockwise.
    static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // Works on each component separately, so the result may equal neither input: (1, 5) and (3, 2)
    // give (1, 2).
    static constexpr Vector2 Min(Vector2 a, Vector2 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(Vector2 a, Vector2 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }

    // As Mathf::SmoothDamp, on the vector; the speed limit applies to the length of the change.
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                              float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

// currentVelocity carries the motion from one call to the next, so the caller keeps one per
// smoothed value and passes it back unchanged. When deltaTime is not positive, current is returned
// and the velocity is left as it was.
inline Vector2 Vector2::SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
