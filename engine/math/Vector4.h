/*
 * Extends the vector arithmetic to four components, treating w like the other three in sums,
 * products, lengths and interpolation. Nothing here divides by w or handles points specially, so
 * the caller must keep track of what w means after each operation. Values pass implicitly to and
 * from Vector3, which loses w on the way out. The approximate equality and the normalisation
 * cut-off match those of the smaller vectors.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

// 4D vector; also the homogeneous form of points (w = 1) and directions (w = 0).
struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    // Leaving out w gives a direction; a point needs an explicit 1.
    constexpr Vector4(float x, float y, float z, float w = 0.0f) : x(x), y(y), z(z), w(w) {}
    // Game code mixes 3D and 4D vectors: w is 0 one way and dropped the other.
    constexpr Vector4(Vector3 v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}
    // Drops w without dividing by it: (2, 4, 6, 2) becomes (2, 4, 6), not (1, 2, 3).
    constexpr operator Vector3() const { return {x, y, z}; }

    static constexpr Vector4 Zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
    // Sets w to 1 as well, unlike the axis directions below, which keep it at 0.
    static constexpr Vector4 One() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Vector4 Up() { return {0.0f, 1.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Down() { return {0.0f, -1.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Left() { return {-1.0f, 0.0f, 0.0f, 0.0f}; }
    static constexpr Vector4 Right() { return {1.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr float& operator[](int index) {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
        }
        // Reached only when no case matched, which includes negative indices.
        throw std::out_of_range("Vector4 index must be 0..3");
    }
    constexpr float operator[](int index) const {
        switch (index) {
            case 0:
                return x;
            case 1:
                return y;
            case 2:
                return z;
            case 3:
                return w;
        }
        throw std::out_of_range("Vector4 index must be 0..3");
    }

    // w counts towards the length: the point (3, 4, 0, 1) gives 26, where the same Vector3 gives
    // 25.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector4 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }

    friend constexpr Vector4 operator+(Vector4 a, Vector4 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
    }
    // Subtracting two points cancels their w (1 - 1 = 0), leaving the direction from b to a.
    friend constexpr Vector4 operator-(Vector4 a, Vector4 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
    }
    // Negates w too, so a point with w = 1 ends up with w = -1. Convert to Vector3 first to mirror
    // only the position.
    friend constexpr Vector4 operator-(Vector4 a) { return {-a.x, -a.y, -a.z, -a.w}; }
    friend constexpr Vector4 operator*(Vector4 a, float d) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator*(float d, Vector4 a) { return {a.x * d, a.y * d, a.z * d, a.w * d}; }
    friend constexpr Vector4 operator/(Vector4 a, float d) { return {a.x / d, a.y / d, a.z / d, a.w / d}; }
    constexpr Vector4& operator+=(Vector4 b) { return *this = *this + b; }
    constexpr Vector4& operator-=(Vector4 b) { return *this = *this - b; }
    constexpr Vector4& operator*=(float d) { return *this = *this * d; }
    constexpr Vector4& operator/=(float d) { return *this = *this / d; }
    // Approximate: closer than 1e-5.
    friend constexpr bool operator==(Vector4 a, Vector4 b) { return (a - b).sqrMagnitude() < 1e-10f; }
    friend constexpr bool operator!=(Vector4 a, Vector4 b) { return !(a == b); }

    static constexpr float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // For two vectors with equal w this is the ordinary 3D distance.
    static float Distance(Vector4 a, Vector4 b) { return (a - b).magnitude(); }
    // Zero stays zero when the length is 1e-5 or less.
    static Vector4 Normalize(Vector4 v) {
        // The length covers all four components, so (3, 0, 0, 4) becomes (0.6, 0, 0, 0.8). This is
        // not the division by w that turns a homogeneous point back into a position.
        float length = v.magnitude();
        return length > 1e-5f ? v / length : Zero();
    }
    static constexpr Vector4 Lerp(Vector4 a, Vector4 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // Interpolating between two points keeps w at 1 for any t, since 1 + (1 - 1) * t = 1. Mixing a
    // point with a direction gives a w in between.
    static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
        Vector4 delta = target - current;
        float distanceSq = delta.sqrMagnitude();
        // An exact match returns early so that the division below never sees zero. A negative step
        // fails the sign test and moves away from target.
        if (distanceSq == 0.0f ||
            (maxDistanceDelta >= 0.0f && distanceSq <= maxDistanceDelta * maxDistanceDelta))
            return target;
        return current + delta / std::sqrt(distanceSq) * maxDistanceDelta;
    }
    // Dividing by the squared length means onNormal need not be normalised. For v = (3, 4, 0, 0)
    // and onNormal = (2, 0, 0, 0) the factor is 6 / 4 = 1.5, giving (3, 0, 0, 0).
    static constexpr Vector4 Project(Vector4 v, Vector4 onNormal) {
        float lengthSq = Dot(onNormal, onNormal);
        // A normal this short has no usable direction, and a zero one would divide by zero.
        if (lengthSq < Mathf::Epsilon) return Zero();
        return onNormal * (Dot(v, onNormal) / lengthSq);
    }
    // Multiplies matching components; operator* here takes a scalar factor.
    static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Min(Vector4 a, Vector4 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
    }
    static constexpr Vector4 Max(Vector4 a, Vector4 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
    }
};

}  // namespace engine
