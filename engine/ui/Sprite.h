#pragma once

#include <string>

#include "engine/math/Vector2.h"

namespace engine {

// A sprite as the UI knows it: an id the renderer resolves, its size in pixels and its pivot (a fraction
// of the size). An empty id is "no sprite".
struct Sprite {
    std::string id;
    float width = 0.0f;
    float height = 0.0f;
    Vector2 pivot{0.5f, 0.5f};

    bool empty() const { return id.empty(); }
    explicit operator bool() const { return !id.empty(); }
    Vector2 size() const { return {width, height}; }
    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.id == b.id && a.width == b.width && a.height == b.height && a.pivot.x == b.pivot.x &&
               a.pivot.y == b.pivot.y;
    }
};

}  // namespace engine
