#pragma once

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// Unit quaternion rotation in the engine's left-handed space (x right, y up, z forward). A positive angle
// about an axis turns clockwise when looking along the axis: AngleAxis(90, Up()) turns Forward() into
// Right(). Angles in the API are degrees.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Composition: (a * b) * v rotates v by b first, then by a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        // v + 2w(u x v) + 2u x (u x v), with u the vector part.
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    constexpr Quaternion& operator*=(Quaternion b) { return *this = *this * b; }
    // Approximate, on the dot product. q and -q are the same rotation but do not compare equal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) { return Dot(a, b) > 1.0f - 1e-6f; }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees between two rotations, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Rotation by angle degrees about axis (normalised here; a zero axis gives Identity()).
    static Quaternion AngleAxis(float angle, Vector3 axis);
    // Angle in degrees in [0, 360] and unit axis; Identity() gives 0 about Right().
    void ToAngleAxis(float& angle, Vector3& axis) const;

    // Rotation by z degrees about z first, then x about x, then y about y: Euler = qy * qx * qz.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    // The Euler angles of this rotation in degrees, each in [0, 360). At the poles (x = 90 or 270) z is 0
    // and y carries the whole turn about the vertical.
    Vector3 eulerAngles() const;

    // The shortest rotation turning `from` into `to`; a half turn picks some axis perpendicular to `from`.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    // Rotation whose forward (z) is `forward` and whose up (y) is as close to `up` as possible. Zero forward
    // gives Identity(); an up parallel to forward gives the shortest turn from Forward().
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());

    static Quaternion Inverse(Quaternion q);
    static Quaternion Normalize(Quaternion q);
    Quaternion normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    // Normalised linear blend along the shorter way round.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Spherical blend along the shorter way round, constant angular speed.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
};

}  // namespace engine
