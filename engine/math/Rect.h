/*
 * Describes axis-aligned rectangles, in float and in int form, as a minimum corner plus a size.
 * Max edges and centres are computed on each call, so nothing needs refreshing after a direct
 * write to the public fields. Edge setters resize the rectangle, while position setters move it.
 * The containment and overlap tests compare edges only, and no constructor or setter checks the
 * sign of a size.
 */
#pragma once

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

namespace engine {

// Axis-aligned 2D rectangle from its minimum corner (x, y) and its size. y grows upwards.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    // May be negative: xMax() then lies left of xMin(), and Contains is false for every point.
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    // Corners (1, 2) and (4, 6) give a size of 3 by 4. Reversed corners are not swapped; they give
    // a negative size.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }

    // Moving one edge keeps the opposite edge where it is.
    constexpr void SetXMin(float value) {
        // Read before x changes, because xMax() is derived from x. With x = 2 and width = 4,
        // SetXMin(3) keeps the max at 6 and leaves width 3.
        float oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void SetYMin(float value) {
        float oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    // A value below x makes the width negative; x itself never moves here.
    constexpr void SetXMax(float value) { width = value - x; }
    constexpr void SetYMax(float value) { height = value - y; }
    // Resizes, unlike SetPosition: the maximum corner stays and the size absorbs the change.
    constexpr void SetMin(Vector2 value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    constexpr void SetMax(Vector2 value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    // Moves the rectangle; the size stays.
    constexpr void SetPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    // Works from the current size, so when both change, call SetSize first. A 4 by 2 rect centred
    // on (5, 5) gets its corner at (3, 4).
    constexpr void SetCenter(Vector2 value) {
        x = value.x - width / 2.0f;
        y = value.y - height / 2.0f;
    }
    // Grows or shrinks from the minimum corner, so the centre shifts too.
    constexpr void SetSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }

    // Half-open on both axes: xMin <= p.x < xMax and yMin <= p.y < yMax, so tiled rects never share a point.
    constexpr bool Contains(Vector2 point) const {
        // With x ranges 0 to 2 and 2 to 4, a point at x = 2 belongs to the second only. A zero
        // width or height contains nothing.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Tests x and y only; z is ignored.
    constexpr bool Contains(Vector3 point) const { return Contains(Vector2(point.x, point.y)); }
    // True when the interiors intersect; rects that only touch along an edge do not overlap.
    constexpr bool Overlaps(const Rect& other) const {
        // The strict comparisons exclude touching: for x ranges 0 to 2 and 2 to 4, the test 2 < 2
        // fails.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    // (0, 0) is the minimum corner, (1, 1) the maximum; coordinates are clamped to the rect.
    static constexpr Vector2 NormalizedToPoint(const Rect& rect, Vector2 normalized) {
        // Each axis is mapped on its own: with x = 10 and width = 20, a normalized x of 0.25 gives
        // 15.
        return {Mathf::Lerp(rect.xMin(), rect.xMax(), normalized.x),
                Mathf::Lerp(rect.yMin(), rect.yMax(), normalized.y)};
    }
    static constexpr Vector2 PointToNormalized(const Rect& rect, Vector2 point) {
        // The inverse mapping for points within the rect: 15 on the range 10 to 30 gives 0.25.
        return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), point.x),
                Mathf::InverseLerp(rect.yMin(), rect.yMax(), point.y)};
    }
};

// Integer rectangle (pixels, cells) with the same conventions as Rect.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(Vector2Int position, Vector2Int size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    constexpr int xMin() const { return x; }
    constexpr int yMin() const { return y; }
    // The sum is taken in int, so x + width must fit in one; signed overflow is undefined.
    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr Vector2Int position() const { return {x, y}; }
    constexpr Vector2Int size() const { return {width, height}; }
    // Returned as floats so that an odd size keeps its half: x = 0 with width = 5 gives 2.5.
    constexpr Vector2 center() const {
        return {static_cast<float>(x) + width / 2.0f, static_cast<float>(y) + height / 2.0f};
    }
    constexpr Vector2Int min() const { return {xMin(), yMin()}; }
    constexpr Vector2Int max() const { return {xMax(), yMax()}; }

    constexpr void SetXMin(int value) {
        // The old edge has to be read first here as well: x = 2, width = 5 and SetXMin(4) give
        // width 3, with the max still 7.
        int oldMax = xMax();
        x = value;
        width = oldMax - x;
    }
    constexpr void SetYMin(int value) {
        int oldMax = yMax();
        y = value;
        height = oldMax - y;
    }
    constexpr void SetXMax(int value) { width = value - x; }
    constexpr void SetYMax(int value) { height = value - y; }
    constexpr void SetMin(Vector2Int value) {
        SetXMin(value.x);
        SetYMin(value.y);
    }
    // Combined with SetMin, either order ends at the same rectangle, since each call preserves the
    // opposite corner.
    constexpr void SetMax(Vector2Int value) {
        SetXMax(value.x);
        SetYMax(value.y);
    }
    constexpr void SetPosition(Vector2Int value) {
        x = value.x;
        y = value.y;
    }
    // Keeps the minimum corner, so the max edges move.
    constexpr void SetSize(Vector2Int value) {
        width = value.x;
        height = value.y;
    }

    // Half-open like Rect: the max row and column are outside.
    constexpr bool Contains(Vector2Int point) const {
        // With x = 0 and width = 3 the columns inside are 0, 1 and 2, so a positive-sized rect
        // holds exactly width * height cells.
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    constexpr bool Overlaps(const RectInt& other) const {
        // Neighbours such as columns 0 to 2 and 3 to 5 share an edge value of 3 but no cell, and
        // do not overlap.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }
};

}  // namespace engine
