#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/Image.h"

namespace engine {

// One corner of a triangle: a position in the rectangle's own units measured from its bottom-left corner,
// and a texture coordinate with (0, 0) at the sprite's bottom-left.
struct MeshPoint {
    Vector2 position;
    Vector2 uv;
};

// Triangles (three points each) covering the parts of a w x h rectangle an image draws.
class ImageMesh {
public:
    // The whole sprite; with preserveAspect it is centred at the sprite's proportions.
    static std::vector<MeshPoint> Simple(Vector2 size, Vector2 spriteSize, bool preserveAspect);
    // Nine slices: corners keep their size, edges stretch one way, the centre both. Borders (left, bottom,
    // right, top, sprite pixels) that do not fit the rectangle shrink in proportion.
    static std::vector<MeshPoint> Sliced(Vector2 size, Vector2 spriteSize, Vector4 border);
    // The sprite repeated at its own size from the bottom-left corner; the last row and column are cut.
    // Very small sprites grow so that no more than kMaxTiles tiles are made.
    static std::vector<MeshPoint> Tiled(Vector2 size, Vector2 spriteSize);
    // The part fillAmount lets through, along the fill method from the fill origin.
    static std::vector<MeshPoint> Filled(Vector2 size, Image::FillMethod method, int origin, bool clockwise,
                                         float amount);

    static constexpr int kMaxTiles = 4096;
};

}  // namespace engine
