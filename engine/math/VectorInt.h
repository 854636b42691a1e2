/*
 * Represents whole-number positions in two and three dimensions, with exact arithmetic and
 * equality in place of the tolerance used by the float vectors. Conversion to the float vectors is
 * implicit, but coming back requires a named rounding function, so each caller chooses how
 * fractions are treated. Sums, products and squared lengths stay in int and must fit there, while
 * magnitude switches to double before multiplying. The two types follow the same pattern, so a
 * change to one usually belongs in the other.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Integer grid coordinates (cells, pixels).
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // A float holds every integer exactly only up to 16777216; beyond that, coordinates may round,
    // for example 16777217 to 16777216.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int Zero() { return {0, 0}; }
    static constexpr Vector2Int One() { return {1, 1}; }
    static constexpr Vector2Int Up() { return {0, 1}; }
    static constexpr Vector2Int Down() { return {0, -1}; }
    static constexpr Vector2Int Left() { return {-1, 0}; }
    static constexpr Vector2Int Right() { return {1, 0}; }

    // The reference allows a component to be assigned by axis number, as in a loop over both axes.
    constexpr int& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Vector2Int index must be 0 or 1");
    }
    constexpr int operator[](int index) const {
        if (index == 0) return x;
        if (index == 1) return y;
        throw std::out_of_range("Vector2Int index must be 0 or 1");
    }

    // The sum must fit in int: (40000, 30000) would need 2500000000, above the usual 32-bit limit
    // of 2147483647. Use magnitude for vectors that long.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const {
        // Converting one factor first makes each product a double, so (40000, 30000) correctly
        // gives 50000 where the int sum would overflow.
        return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
    }
    // Limits each component to [min, max] in place.
    constexpr void Clamp(Vector2Int min, Vector2Int max) {
        // Each axis is limited on its own, and both ends are included: (-2, 12) within (0, 0) and
        // (9, 9) becomes (0, 9).
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    // This and the operators below use plain int arithmetic, so results must stay within int's
    // range; signed overflow is undefined in C++.
    friend constexpr Vector2Int operator+(Vector2Int a, Vector2Int b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a, Vector2Int b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(Vector2Int a) { return {-a.x, -a.y}; }
    friend constexpr Vector2Int operator*(Vector2Int a, int d) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(int d, Vector2Int a) { return {a.x * d, a.y * d}; }
    friend constexpr Vector2Int operator*(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    constexpr Vector2Int& operator+=(Vector2Int b) { return *this = *this + b; }
    constexpr Vector2Int& operator-=(Vector2Int b) { return *this = *this - b; }
    // Exact comparison, so neighbouring cells are never treated as equal and equality is
    // transitive.
    friend constexpr bool operator==(Vector2Int a, Vector2Int b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2Int a, Vector2Int b) { return !(a == b); }

    // The difference is taken in int before magnitude widens it, so the two coordinates on each
    // axis must not lie further apart than int can hold.
    static float Distance(Vector2Int a, Vector2Int b) { return (a - b).magnitude(); }
    // Together with Max this turns any two opposite corners into ordered bounds: (5, 1) and (2, 7)
    // give (2, 1) here and (5, 7) from Max.
    static constexpr Vector2Int Min(Vector2Int a, Vector2Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(Vector2Int a, Vector2Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    static constexpr Vector2Int Scale(Vector2Int a, Vector2Int b) { return a * b; }
    // Rounds towards negative infinity, so -0.5 goes to cell -1. A plain cast would give 0 and
    // make the cells on both sides of the origin share an index.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    // Half-way values round to even, like Mathf::RoundToInt.
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

// The 3D counterpart of Vector2Int, using the axes of Vector3. There is no conversion between the
// two integer types, so moving from one to the other means naming the components.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    // z may be left out for a position on the z = 0 layer.
    constexpr Vector3Int(int x, int y, int z = 0) : x(x), y(y), z(z) {}
    // Implicit, so a cell can be passed wherever a Vector3 is expected; very large coordinates
    // lose precision as in Vector2Int.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static constexpr Vector3Int Zero() { return {0, 0, 0}; }
    static constexpr Vector3Int One() { return {1, 1, 1}; }
    static constexpr Vector3Int Up() { return {0, 1, 0}; }
    static constexpr Vector3Int Down() { return {0, -1, 0}; }
    static constexpr Vector3Int Left() { return {-1, 0, 0}; }
    static constexpr Vector3Int Right() { return {1, 0, 0}; }
    // Forward is +z, matching Vector3::Forward().
    static constexpr Vector3Int Forward() { return {0, 0, 1}; }
    static constexpr Vector3Int Back() { return {0, 0, -1}; }

    constexpr int& operator[](int index) {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw std::out_of_range("Vector3Int index must be 0, 1 or 2");
    }
    constexpr int operator[](int index) const {
        if (index == 0) return x;
        if (index == 1) return y;
        if (index == 2) return z;
        throw std::out_of_range("Vector3Int index must be 0, 1 or 2");
    }

    // Three squares reach the int limit sooner: (30000, 30000, 30000) would need 2700000000.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const {
        // The squares are summed in double and only the root is narrowed to float, so the same
        // vector gives about 51961.5.
        return static_cast<float>(
            std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y + static_cast<double>(z) * z));
    }
    // Limits each component to [min, max] in place.
    constexpr void Clamp(Vector3Int min, Vector3Int max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }

    friend constexpr Vector3Int operator+(Vector3Int a, Vector3Int b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(Vector3Int a, Vector3Int b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    // The lowest int has no positive counterpart, so no component may hold it.
    friend constexpr Vector3Int operator-(Vector3Int a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3Int operator*(Vector3Int a, int d) { return {a.x * d, a.y * d, a.z * d}; }
    friend constexpr Vector3Int operator*(int d, Vector3Int a) { return {a.x * d, a.y * d, a.z * d}; }
    // Component-wise, not a dot or cross product; Scale is its named form.
    friend constexpr Vector3Int operator*(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    constexpr Vector3Int& operator+=(Vector3Int b) { return *this = *this + b; }
    constexpr Vector3Int& operator-=(Vector3Int b) { return *this = *this - b; }
    // All three components must match exactly, so cells on different z layers stay distinct.
    friend constexpr bool operator==(Vector3Int a, Vector3Int b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3Int a, Vector3Int b) { return !(a == b); }

    static float Distance(Vector3Int a, Vector3Int b) { return (a - b).magnitude(); }
    // Picks the lower value on each axis, giving the low corner of the box around a and b; Max
    // gives the high one.
    static constexpr Vector3Int Min(Vector3Int a, Vector3Int b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(Vector3Int a, Vector3Int b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    static constexpr Vector3Int Scale(Vector3Int a, Vector3Int b) { return a * b; }
    // Floors each axis separately: (2.7, -0.2, 5) becomes (2, -1, 5). A Vector2 argument converts
    // implicitly and is treated as z = 0.
    static Vector3Int FloorToInt(Vector3 v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    // Rounds towards positive infinity: (2.1, -0.8, 5) becomes (3, 0, 5).
    static Vector3Int CeilToInt(Vector3 v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Half-way values round to even, like Mathf::RoundToInt.
    static Vector3Int RoundToInt(Vector3 v) {
        // For example, (0.5, 1.5, 2.5) becomes (0, 2, 2).
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

}  // namespace engine
