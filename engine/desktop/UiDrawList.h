#pragma once

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

// One vertex of the UI: screen pixels (bottom-left origin), texture coordinate ((0, 0) at the texture's
// bottom-left) and colour with alpha.
struct UiVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Color color;
};

// What a command samples: nothing (a flat colour), a sprite of the sprite table or a picture file, or what a
// camera drew into the render texture of that name (a raw image showing it).
struct UiTexture {
    enum class Kind { None, Sprite, File, RenderTarget };
    Kind kind = Kind::None;
    std::string id;  // sprite id, or the picture's path

    friend bool operator==(const UiTexture&, const UiTexture&) = default;
};

// A character of a label, placed on the screen.
struct UiGlyph {
    std::string utf8;
    float x = 0.0f;         // pen position, screen pixels
    float baseline = 0.0f;  // screen pixels
    float pixelSize = 0.0f;
    bool bold = false;
    bool italic = false;
    Color color;
};

// The UI of one frame as the renderer draws it, in order. Triangles and glyphs draw where the stencil
// holds `maskDepth` (every mask above them) and, when `clipped`, inside `clip` (every rectangular mask
// above them). BeginMask raises the stencil inside its triangles from maskDepth to maskDepth + 1 without
// drawing colour; EndMask lowers it back.
struct UiDrawCommand {
    enum class Kind { Triangles, Glyphs, BeginMask, EndMask };

    Kind kind = Kind::Triangles;
    std::string source;  // the object it comes from, for tests and logs
    UiTexture texture;
    std::vector<UiVertex> vertices;  // three per triangle
    std::vector<UiGlyph> glyphs;
    int maskDepth = 0;
    bool clipped = false;
    Rect clip;  // screen pixels
};

using UiDrawList = std::vector<UiDrawCommand>;

// Whether the list draws, outside every mask and clip, an untextured and fully opaque rectangle over the
// whole width x height screen (a backdrop): then nothing drawn before the UI can show.
bool CoversScreen(const UiDrawList& list, float width, float height);

}  // namespace engine
