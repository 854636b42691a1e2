#include "engine/desktop/UiDrawList.h"

#include <algorithm>

namespace engine {
namespace {

// Two triangles sharing a diagonal of an axis-aligned rectangle, the other two corners on either side (the
// order every quad of the UI comes in: bottom-left, top-left, top-right, bottom-left, top-right,
// bottom-right); true with the rectangle when they cover it.
bool IsRectangle(const std::vector<UiVertex>& v, Rect& box) {
    if (v.size() != 6) return false;
    const auto same = [](const UiVertex& a, const UiVertex& b) { return a.x == b.x && a.y == b.y; };
    if (!same(v[0], v[3]) || !same(v[2], v[4])) return false;
    const UiVertex &a = v[0], &c = v[2], &b = v[1], &d = v[5];
    if (a.x == c.x || a.y == c.y) return false;
    // b and d: the two other corners, one sharing a's x and c's y, the other c's x and a's y.
    const auto corner = [](const UiVertex& p, const UiVertex& xFrom, const UiVertex& yFrom) {
        return p.x == xFrom.x && p.y == yFrom.y;
    };
    if (!((corner(b, a, c) && corner(d, c, a)) || (corner(b, c, a) && corner(d, a, c)))) return false;
    box = Rect::MinMaxRect(std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y));
    return true;
}

}  // namespace

bool CoversScreen(const UiDrawList& list, float width, float height) {
    for (const UiDrawCommand& command : list) {
        if (command.kind != UiDrawCommand::Kind::Triangles || command.texture.kind != UiTexture::Kind::None ||
            command.maskDepth != 0 || command.clipped)
            continue;
        if (!std::all_of(command.vertices.begin(), command.vertices.end(),
                         [](const UiVertex& v) { return v.color.a >= 1.0f; }))
            continue;
        Rect box;
        if (IsRectangle(command.vertices, box) && box.xMin() <= 0.0f && box.yMin() <= 0.0f &&
            box.xMax() >= width && box.yMax() >= height)
            return true;
    }
    return false;
}

}  // namespace engine
