/*
 * Turns an image's rectangle into triangles with texture coordinates: whole, in nine slices, tiled
 * or partly filled. The public functions keep no state; they work out edges or angles and append
 * axis-aligned pieces through Quad and radial ones through Fan. Fan asks Exit where a ray meets
 * the rectangle's edge and At for the texture coordinate there. Sliced and Tiled fall back to
 * Simple when the sprite has no size.
 */
#include "engine/desktop/ImageMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

void Quad(std::vector<MeshPoint>& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
    // Callers may pass collapsed cells, such as a slice with a zero border; they add no triangles.
    if (p1.x - p0.x <= 0.0f || p1.y - p0.y <= 0.0f) return;
    const MeshPoint bl{p0, uv0};
    const MeshPoint tl{{p0.x, p1.y}, {uv0.x, uv1.y}};
    const MeshPoint tr{p1, uv1};
    const MeshPoint br{{p1.x, p0.y}, {uv1.x, uv0.y}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// Texture coordinates follow the position's share of the rectangle, so a radial fill uncovers the
// sprite without distorting it. A side of zero length gives 0 instead of a division by zero.
MeshPoint At(Vector2 size, Vector2 p) {
    return {p, {size.x > 0.0f ? p.x / size.x : 0.0f, size.y > 0.0f ? p.y / size.y : 0.0f}};
}

// Where a ray from `from` (on or inside the rectangle) leaves it.
Vector2 Exit(Vector2 size, Vector2 from, float angle) {
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    // The nearest side the ray heads for decides. From the centre of a 100 x 50 rectangle at 45
    // degrees, the right side is 70.7 away and the top 35.4, so the ray leaves at (75, 50).
    // Directions almost parallel to a side skip it, which avoids dividing by nearly zero.
    float t = std::numeric_limits<float>::infinity();
    if (dx > 1e-6f) t = std::min(t, (size.x - from.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -from.x / dx);
    if (dy > 1e-6f) t = std::min(t, (size.y - from.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -from.y / dy);
    if (!std::isfinite(t) || t < 0.0f) t = 0.0f;
    return {std::clamp(from.x + dx * t, 0.0f, size.x), std::clamp(from.y + dy * t, 0.0f, size.y)};
}

// A fan from the centre over the angles start .. start + sweep (radians, counter-clockwise positive), out to
// the rectangle's edge; corners inside the sweep are visited so the edge is followed exactly.
void Fan(std::vector<MeshPoint>& out, Vector2 size, Vector2 centre, float start, float sweep) {
    if (std::fabs(sweep) < 1e-6f) return;
    // Angles are handled in rising order whatever the sign of the sweep, so clockwise fills
    // produce the same triangle winding as counter-clockwise ones.
    const float lo = std::min(start, start + sweep);
    const float hi = std::max(start, start + sweep);
    std::vector<float> angles{lo};
    const Vector2 corners[4] = {{0.0f, 0.0f}, {size.x, 0.0f}, {size.x, size.y}, {0.0f, size.y}};
    for (const Vector2& c : corners) {
        const Vector2 d = c - centre;
        // A corner that coincides with the centre, as in Radial90, has no direction.
        if (std::fabs(d.x) < 1e-6f && std::fabs(d.y) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x);
        // Every turn of the corner's angle that falls inside the sweep.
        const float turn = 2.0f * std::numbers::pi_v<float>;
        // Moves the angle to the last turn at or below lo, so the loop can step up through the
        // sweep. In degrees, with lo at -90, a corner at 45 becomes -315, and the next step brings
        // it back to 45.
        a -= std::ceil((a - lo) / turn) * turn;
        for (; a <= hi; a += turn)
            if (a > lo) angles.push_back(a);
    }
    angles.push_back(hi);
    std::sort(angles.begin(), angles.end());
    const MeshPoint mid = At(size, centre);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // A corner lying on hi appears twice in the sorted list; the sliver between the two is
        // dropped.
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        out.push_back(mid);
        out.push_back(At(size, Exit(size, centre, angles[i])));
        out.push_back(At(size, Exit(size, centre, angles[i + 1])));
    }
}

constexpr float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

std::vector<MeshPoint> ImageMesh::Simple(Vector2 size, Vector2 spriteSize, bool preserveAspect) {
    std::vector<MeshPoint> out;
    Vector2 p0{0.0f, 0.0f};
    Vector2 p1 = size;
    if (preserveAspect && spriteSize.x > 0.0f && spriteSize.y > 0.0f && size.x > 0.0f && size.y > 0.0f) {
        const float spriteRatio = spriteSize.x / spriteSize.y;
        const float rectRatio = size.x / size.y;
        // A 200 x 100 sprite in a 100 x 100 rectangle is relatively wider, so it keeps the full
        // width, gets height 50 and spans y from 25 to 75.
        if (spriteRatio > rectRatio) {
            const float h = size.x / spriteRatio;
            p0.y = (size.y - h) / 2.0f;
            p1.y = p0.y + h;
        } else {
            const float w = size.y * spriteRatio;
            p0.x = (size.x - w) / 2.0f;
            p1.x = p0.x + w;
        }
    }
    Quad(out, p0, p1, {0.0f, 0.0f}, {1.0f, 1.0f});
    return out;
}

std::vector<MeshPoint> ImageMesh::Sliced(Vector2 size, Vector2 spriteSize, Vector4 border) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return Simple(size, spriteSize, false);
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Borders of 30 and 10 in a width of 20 are scaled by 0.5 to 15 and 5, which keeps the slice
    // edges from crossing.
    if (left + right > size.x && left + right > 0.0f) {
        const float k = size.x / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > size.y && bottom + top > 0.0f) {
        const float k = size.y / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {0.0f, left, size.x - right, size.x};
    const float ys[4] = {0.0f, bottom, size.y - top, size.y};
    // Texture edges use the original borders, not the shrunk ones, so a squeezed corner still
    // shows its whole artwork.
    const float us[4] = {0.0f, border.x / spriteSize.x, 1.0f - border.z / spriteSize.x, 1.0f};
    const float vs[4] = {0.0f, border.y / spriteSize.y, 1.0f - border.w / spriteSize.y, 1.0f};
    std::vector<MeshPoint> out;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            Quad(out, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                 {us[col + 1], vs[row + 1]});
    return out;
}

std::vector<MeshPoint> ImageMesh::Tiled(Vector2 size, Vector2 spriteSize) {
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return Simple(size, spriteSize, false);
    Vector2 tile = spriteSize;
    // Doubling both sides cuts the count to about a quarter: 10 x 10 tiles over 1000 x 1000 would
    // be 10000, so they become 20 x 20 and 2500 are made.
    const auto count = [&] { return std::ceil(size.x / tile.x) * std::ceil(size.y / tile.y); };
    while (count() > static_cast<float>(kMaxTiles)) tile = tile * 2.0f;
    std::vector<MeshPoint> out;
    for (float y = 0.0f; y < size.y; y += tile.y)
        for (float x = 0.0f; x < size.x; x += tile.x) {
            const Vector2 p1{std::min(x + tile.x, size.x), std::min(y + tile.y, size.y)};
            // A cut tile also cuts its texture range: with width 25 and tiles of 10, the last one
            // spans 20 to 25 and ends at u = 0.5.
            Quad(out, {x, y}, p1, {0.0f, 0.0f}, {(p1.x - x) / tile.x, (p1.y - y) / tile.y});
        }
    return out;
}

std::vector<MeshPoint> ImageMesh::Filled(Vector2 size, Image::FillMethod method, int origin, bool clockwise,
                                         float amount) {
    std::vector<MeshPoint> out;
    // NaN is replaced first because clamp would let it through.
    amount = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return out;
    switch (method) {
        case Image::FillMethod::Horizontal: {
            // Position and texture are cut by the same share, so the sprite is uncovered rather
            // than squeezed. At amount 0.25 and width 200, origin 1 draws x from 150 to 200 with u
            // from 0.75 to 1.
            const float w = size.x * amount;
            if (origin == 1)
                Quad(out, {size.x - w, 0.0f}, size, {1.0f - amount, 0.0f}, {1.0f, 1.0f});
            else
                Quad(out, {0.0f, 0.0f}, {w, size.y}, {0.0f, 0.0f}, {amount, 1.0f});
            return out;
        }
        case Image::FillMethod::Vertical: {
            const float h = size.y * amount;
            if (origin == 1)
                Quad(out, {0.0f, size.y - h}, size, {0.0f, 1.0f - amount}, {1.0f, 1.0f});
            else
                Quad(out, {0.0f, 0.0f}, {size.x, h}, {0.0f, 0.0f}, {1.0f, amount});
            return out;
        }
        default:
            break;
    }
    // Radial fills: the centre, and the range of angles the full fill covers (counter-clockwise from `from`).
    // Clockwise fills start at the far end of that range and turn the other way.
    Vector2 centre;
    float from = 0.0f;
    float span = 0.0f;
    // Wraps any origin, negative ones included, into the table range: -1 becomes 3 and 5 becomes
    // 1.
    const int o = ((origin % 4) + 4) % 4;
    if (method == Image::FillMethod::Radial90) {
        // Each corner is paired with the quarter turn that points into the rectangle: the top-left
        // one covers -90 to 0 degrees.
        static constexpr Vector2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kFrom[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = {kCorners[o].x * size.x, kCorners[o].y * size.y};
        from = kFrom[o];
        span = 90.0f;
    } else if (method == Image::FillMethod::Radial180) {
        // Edge midpoints in the order bottom, left, top, right, each with the half turn facing
        // inwards.
        static constexpr Vector2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kFrom[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = {kEdges[o].x * size.x, kEdges[o].y * size.y};
        from = kFrom[o];
        span = 180.0f;
    } else {
        static constexpr float kStart[4] = {-90.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
        centre = {size.x / 2.0f, size.y / 2.0f};
        from = kStart[o];
        span = 360.0f;
        if (clockwise) from -= span;  // so that the far end of the range is the start
    }
    const float sweep = span * amount;
    // For Radial90 from origin 0 at amount 0.5, clockwise covers 90 down to 45 degrees and
    // counter-clockwise 0 up to 45.
    if (clockwise)
        Fan(out, size, centre, Radians(from + span), -Radians(sweep));
    else
        Fan(out, size, centre, Radians(from), Radians(sweep));
    return out;
}

}  // namespace engine
