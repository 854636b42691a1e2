#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/desktop/SpriteTable.h"
#include "engine/desktop/UiDrawList.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Image;
class Label;
class RawImage;

// Turns the UI of the running engine into the commands the renderer draws, in the UI's own order: root
// canvases bottom first, a nested canvas with overrideSorting by its own sorting order, within a canvas
// parents before children and earlier siblings before later ones (the hit test's order, reversed).
//
// Images become triangles after their type (simple, sliced, tiled, filled); raw images a quad through
// their UV window; labels glyphs laid out by Label::layout() with underline and strike-through bars and
// inline sprites. A Mask clips what lies below it through the stencil (its graphic is drawn only with
// showMaskGraphic); a RectMask2D clips through the scissor rectangle. Alpha is the graphic's effective
// alpha (colour, renderer colour and canvas groups).
//
// Sprite ids resolve through the sprite table, then as picture files inside the given folders (downloaded
// pictures are named by their path); any other id draws a flat quad in the image's colour, with one
// warning per id. Nothing here touches a graphics API, so the list can be checked headless.
class UiDrawListBuilder {
public:
    // Where the glyph box sits on a line, as fractions of the font size.
    struct FontShape {
        float ascent = 0.8f;
        float descent = 0.2f;
    };

    explicit UiDrawListBuilder(const SpriteTable* sprites = nullptr,
                               std::vector<std::string> pictureFolders = {});

    void SetFontShape(FontShape shape) { fontShape_ = shape; }
    void SetPictureFolders(std::vector<std::string> folders) { pictureFolders_ = std::move(folders); }
    // Names of the render textures cameras drew into this frame: a raw image naming one shows it.
    void SetRenderTargets(std::vector<std::string> names) { renderTargets_ = std::move(names); }

    // The UI of the running engine (nothing without one).
    UiDrawList Build();
    UiDrawList Build(const std::vector<Canvas*>& rootCanvases);

    // Whether an id names a picture file the renderer may load: an absolute path inside one of the picture
    // folders, without "." or ".." segments, ending in .png, .jpg or .jpeg.
    bool IsPictureFile(const std::string& id) const;

private:
    struct Item {
        int sortingOrder = 0;
        int rank = 0;
        int depth = 0;
        std::vector<std::uint64_t> masks;  // object keys of the masks above, outermost first
        UiDrawCommand command;
    };
    struct MaskShape {
        std::string source;
        UiTexture texture;
        std::vector<UiVertex> vertices;
        bool clipped = false;
        Rect clip;
    };
    struct WalkState {
        int sortingOrder = 0;
        int rank = 0;
        std::vector<std::uint64_t> masks;  // object keys of the masks above, outermost first
        bool clipped = false;
        Rect clip;
    };
    struct ResolvedSprite {
        UiTexture texture;
        Vector2 size;
        Vector4 border;
        Color tint = Color::White();
    };

    void Walk(GameObject* go, WalkState state);
    // Triangles of a graphic (empty when it draws nothing); labels give glyph commands as well.
    void AddGraphic(Graphic* graphic, const WalkState& state);
    std::vector<UiVertex> ImageVertices(Image* image, UiTexture& texture) const;
    std::vector<UiVertex> RawImageVertices(RawImage* raw, UiTexture& texture) const;
    void AddLabel(Label* label, const WalkState& state);
    ResolvedSprite Resolve(const std::string& id, Vector2 spriteSize, const std::string& where) const;
    void Push(UiDrawCommand command, const WalkState& state);
    UiDrawList Emit();

    const SpriteTable* sprites_;
    std::vector<std::string> pictureFolders_;
    std::vector<std::string> renderTargets_;
    FontShape fontShape_;
    mutable std::unordered_set<std::string> warned_;

    // Per build.
    std::vector<Item> items_;
    std::unordered_map<std::uint64_t, MaskShape> masks_;
    int rankCounter_ = 0;
    int depthCounter_ = 0;
};

}  // namespace engine
