#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/VectorSmoothDamp.h"

namespace engine {

// 3D vector in the engine's left-handed space: x right, y up, z forward.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x, float y, float z = 0.0f) : x(x), y(y), z(z) {}
    // Game code mixes 2D and 3D vectors freely: z is 0 one way and dropped the other.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}
    constexpr operator Vector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }

    constexpr float& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
    constexpr float operator[](int index) const {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator*(float d, Vector3 a) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3 operator/(Vector3 a, float d) { return {a.x / d, a.y / d, a.z / d}; }
    constexpr Vector3& operator+=(Vector3 b) { return *this = *this + b; }
    constexpr Vector3& operator-=(Vector3 b) { return *this = *this - b; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Approximate: closer than 1e-5.
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    // Zero stays zero when the length is 1e-5 or less.
    static Vector3 Normalize(Vector3 v) {
        float length = v.magnitude();
        return length > 1e-5f ? v / length : Zero();
    }
    // Unsigned angle in degrees; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
        if (denominator < 1e-15f) return 0.0f;
        float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
        return std::acos(cosine) * Mathf::Rad2Deg;
    }
    // Angle in degrees, positive when the turn from `from` to `to` is a positive rotation about axis.
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 delta = target - current;
        float distanceSq = delta.sqrMagnitude();
        if (distanceSq == 0.0f ||
            (maxDistanceDelta >= 0.0f && distanceSq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + delta / std::sqrt(distanceSq) * maxDistanceDelta;
    }
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float lengthSq = v.sqrMagnitude();
        if (lengthSq > maxLength * maxLength) return v / std::sqrt(lengthSq) * maxLength;
        return v;
    }
    // The part of v along onNormal (zero for a zero normal).
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float lengthSq = Dot(onNormal, onNormal);
        if (lengthSq < Mathf::Epsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / lengthSq);
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        return v - Project(v, planeNormal);
    }
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }

    // As Mathf::SmoothDamp, on the vector; the speed limit applies to the length of the change.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }

    // Normalises normal, then makes tangent unit length and perpendicular to it. A zero normal becomes
    // Right(); a tangent that is zero or parallel to the normal becomes some perpendicular of it.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);

    // Turns current towards target by at most maxDegreesDelta (degrees, like every engine angle) while its
    // length moves towards target's by at most maxMagnitudeDelta. A negative angle turns away, up to
    // opposite.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                                 float maxMagnitudeDelta);
};

namespace detail {
// A unit vector perpendicular to v (v need not be normalised; zero gives Up()).
inline Vector3 AnyPerpendicular(Vector3 v) {
    // Crossing with the axis least aligned with v keeps the result well conditioned.
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    Vector3 axis =
        (ax <= ay && ax <= az) ? Vector3::Right() : (ay <= az ? Vector3::Up() : Vector3::Forward());
    Vector3 perpendicular = Vector3::Normalize(Vector3::Cross(v, axis));
    return perpendicular == Vector3::Zero() ? Vector3::Up() : perpendicular;
}
}  // namespace detail

inline Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                                   float smoothTime, float maxSpeed, float deltaTime) {
    return detail::SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

inline void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = Normalize(normal);
    if (normal == Zero()) normal = Right();
    tangent = Normalize(tangent - Project(tangent, normal));
    if (tangent == Zero()) tangent = detail::AnyPerpendicular(normal);
}

inline Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxDegreesDelta,
                                      float maxMagnitudeDelta) {
    float currentLength = current.magnitude();
    float targetLength = target.magnitude();
    // Without a direction on either side there is nothing to turn: just move.
    if (currentLength <= 1e-5f || targetLength <= 1e-5f)
        return MoveTowards(current, target, maxMagnitudeDelta);

    Vector3 from = current / currentLength;
    Vector3 to = target / targetLength;
    float newLength = Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta);
    float angle = Angle(from, to);
    float turn = Mathf::Clamp(maxDegreesDelta, angle - 180.0f, angle);
    if (turn >= angle) return to * newLength;

    Vector3 axis = Normalize(Cross(from, to));
    if (axis == Zero()) axis = detail::AnyPerpendicular(from);
    // Rodrigues' rotation of `from` about the unit axis.
    float radians = turn * Mathf::Deg2Rad;
    float c = std::cos(radians), s = std::sin(radians);
    Vector3 turned = from * c + Cross(axis, from) * s + axis * (Dot(axis, from) * (1.0f - c));
    return Normalize(turned) * newLength;
}

}  // namespace engine
