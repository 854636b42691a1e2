/*
 * Flattens the UI object tree into a list of draw commands in stages. Walk descends from each root
 * canvas with a by-value state of sorting, masks and clip, and turns graphics into vertices or
 * glyphs in screen pixels; Push stores them as items stamped with that state. Emit then sorts the
 * items and weaves in the commands that open and close masks. Items, mask shapes and counters are
 * members that belong to one build, so a builder can run only one build at a time; the set of
 * warned ids outlives it.
 */
#include "engine/desktop/UiDrawListBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/desktop/ImageMesh.h"
#include "engine/platform/SafePath.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Tolerance for the label fit tests, so rounding doesn't drop a line or glyph that exactly fills
// its box.
constexpr float kFitSlack = 1e-3f;
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026

// The index goes into the upper 32 bits and the generation below it: index 5, generation 2 gives 5
// * 2^32 + 2.
std::uint64_t KeyOf(const Object* object) {
    const ObjectId id = object->GetInstanceId();
    return (static_cast<std::uint64_t>(id.index) << 32) | id.generation;
}

// Maps points of a rectangle's own space (from its bottom-left corner) onto the screen through its world
// corners, so moved, scaled and rotated rectangles come out right.
struct RectFrame {
    Vector3 origin;
    Vector3 xAxis;  // per unit of local x
    Vector3 yAxis;
    Vector2 size;
    // Stays false for a zero or negative width or height, where the axes can't be derived by
    // division.
    bool usable = false;

    explicit RectFrame(const RectTransform* rt) {
        const Rect r = rt->rect();
        size = {r.width, r.height};
        const auto corners = rt->GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
        origin = corners[0];
        if (size.x > 0.0f && size.y > 0.0f) {
            // A rectangle 200 units wide whose bottom corners lie 300 pixels apart gets an xAxis
            // of length 1.5, so local x = 100 lands 150 pixels along it.
            xAxis = (corners[3] - corners[0]) / size.x;
            yAxis = (corners[1] - corners[0]) / size.y;
            usable = true;
        }
    }
    Vector2 Map(Vector2 local) const {
        const Vector3 p = origin + xAxis * local.x + yAxis * local.y;
        return {p.x, p.y};
    }
    // Screen pixels per unit of local height.
    float scale() const { return std::sqrt(yAxis.x * yAxis.x + yAxis.y * yAxis.y); }
    // The screen box of a local rectangle.
    Rect Bounds(Vector2 min, Vector2 max) const {
        // All four corners are needed: under rotation the extremes may come from any of them. A
        // 100 x 100 square turned by 45 degrees gets a box about 141 wide.
        const Vector2 pts[4] = {Map(min), Map({min.x, max.y}), Map(max), Map({max.x, min.y})};
        float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
        for (const Vector2& p : pts) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }
};

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::max(x0, std::min(a.xMax(), b.xMax()));
    const float y1 = std::max(y0, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

std::vector<UiVertex> ToScreen(const RectFrame& frame, const std::vector<MeshPoint>& mesh, Color color) {
    std::vector<UiVertex> out;
    out.reserve(mesh.size());
    for (const MeshPoint& p : mesh) {
        const Vector2 s = frame.Map(p.position);
        out.push_back({s.x, s.y, p.uv.x, p.uv.y, color});
    }
    return out;
}

// The corner order must stay as it is, because IsRectangle, and through it CoversScreen,
// recognises only this order. uv1 may lie below uv0, which flips the picture.
std::vector<MeshPoint> QuadMesh(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
    const MeshPoint bl{p0, uv0}, tl{{p0.x, p1.y}, {uv0.x, uv1.y}}, tr{p1, uv1},
        br{{p1.x, p0.y}, {uv1.x, uv0.y}};
    return {bl, tl, tr, bl, tr, br};
}

// Only the string is lowered, so the suffix must be given in lower case; "A.PNG" then matches
// ".png".
bool EndsWith(const std::string& s, const char* suffix) {
    const std::size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

// The colour a graphic draws with: its colour times its renderer colour, alpha as the UI combines it.
Color DrawColor(const Graphic* g, Color tint) {
    // The product's alpha is dropped, since effectiveAlpha() already includes the colour and
    // renderer alphas and would otherwise count them twice.
    const Color c = g->color() * g->rendererColor() * tint;
    return {c.r, c.g, c.b, g->effectiveAlpha() * tint.a};
}

}  // namespace

// The sprite table is held by plain pointer and not owned: it may be null, otherwise it must
// outlive the builder.
UiDrawListBuilder::UiDrawListBuilder(const SpriteTable* sprites, std::vector<std::string> pictureFolders)
    : sprites_(sprites), pictureFolders_(std::move(pictureFolders)) {}

bool UiDrawListBuilder::IsPictureFile(const std::string& id) const {
    if (!EndsWith(id, ".png") && !EndsWith(id, ".jpg") && !EndsWith(id, ".jpeg")) return false;
    for (const std::string& folder : pictureFolders_) {
        if (folder.empty() || folder.front() != '/') continue;
        std::string prefix = folder;
        // The closing slash makes the match end at a folder boundary; without it "/data/pics"
        // would also accept "/data/pics2/a.png".
        if (prefix.back() != '/') prefix += '/';
        if (id.size() > prefix.size() && id.compare(0, prefix.size(), prefix) == 0 &&
            SafePath::IsValid(std::string_view(id).substr(prefix.size())))
            return true;
    }
    return false;
}

// An empty id is a deliberate flat quad and returns without a warning. The table is asked before
// the file check, so an id known to it is never treated as a path.
UiDrawListBuilder::ResolvedSprite UiDrawListBuilder::Resolve(const std::string& id, Vector2 spriteSize,
                                                             const std::string& where) const {
    ResolvedSprite out;
    out.size = spriteSize;
    if (id.empty()) return out;
    if (const SpriteEntry* entry = sprites_ ? sprites_->Find(id) : nullptr) {
        out.texture = {UiTexture::Kind::Sprite, id};
        // The caller's size wins only if both sides are positive; otherwise the table's size
        // replaces both.
        if (out.size.x <= 0.0f || out.size.y <= 0.0f) out.size = entry->size;
        out.border = entry->border;
        out.tint = entry->color;
        return out;
    }
    if (IsPictureFile(id)) {
        out.texture = {UiTexture::Kind::File, id};
        return out;
    }
    // insert().second is true only the first time an id is seen. Build doesn't clear warned_, so
    // an unknown sprite isn't logged again each frame.
    if (warned_.insert(id).second)
        Log::Warning("UI renderer: unknown sprite '" + id + "' (first on '" + where +
                     "'); drawn as a flat quad");
    return out;
}

// Also gives Walk the shape of a mask. An unusable frame returns no vertices and leaves the
// texture argument untouched.
std::vector<UiVertex> UiDrawListBuilder::ImageVertices(Image* image, UiTexture& texture) const {
    const RectFrame frame(image->rectTransform());
    if (!frame.usable) return {};
    const Sprite& sprite = image->overrideSprite();
    const ResolvedSprite resolved = Resolve(sprite.id, sprite.size(), image->gameObject()->name());
    texture = resolved.texture;
    const bool textured = texture.kind != UiTexture::Kind::None;
    std::vector<MeshPoint> mesh;
    switch (image->type()) {
        case Image::Type::Simple:
            mesh = ImageMesh::Simple(frame.size, resolved.size, image->preserveAspect());
            break;
        case Image::Type::Sliced:
            // Without a texture there are no borders or tiles to show, so a plain quad over the
            // whole rectangle is enough.
            mesh = textured ? ImageMesh::Sliced(frame.size, resolved.size, resolved.border)
                            : ImageMesh::Simple(frame.size, resolved.size, false);
            break;
        case Image::Type::Tiled:
            mesh = textured ? ImageMesh::Tiled(frame.size, resolved.size)
                            : ImageMesh::Simple(frame.size, resolved.size, false);
            break;
        case Image::Type::Filled:
            mesh = ImageMesh::Filled(frame.size, image->fillMethod(), image->fillOrigin(),
                                     image->fillClockwise(), image->fillAmount());
            break;
    }
    return ToScreen(frame, mesh, DrawColor(image, resolved.tint));
}

std::vector<UiVertex> UiDrawListBuilder::RawImageVertices(RawImage* raw, UiTexture& texture) const {
    const RectFrame frame(raw->rectTransform());
    if (!frame.usable) return {};
    Rect uv = raw->uvRect();
    // Render target names are checked first, so they take precedence over a sprite or file of the
    // same name.
    if (std::find(renderTargets_.begin(), renderTargets_.end(), raw->texture()) != renderTargets_.end()) {
        // A camera's picture is stored bottom row first, unlike the pictures the UI loads.
        texture = {UiTexture::Kind::RenderTarget, raw->texture()};
        // The window is mirrored and the quad then gets its v values top to bottom, which together
        // turn v into 1 - v. With y = 0 and height 0.25 the window starts at 0.75; the bottom edge
        // samples v = 1 and the top edge 0.75.
        uv = Rect(uv.x, 1.0f - uv.y - uv.height, uv.width, uv.height);
        return ToScreen(frame,
                        QuadMesh({0.0f, 0.0f}, frame.size, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y}),
                        DrawColor(raw, Color::White()));
    }
    const ResolvedSprite resolved = Resolve(raw->texture(), raw->textureSize(), raw->gameObject()->name());
    texture = resolved.texture;
    return ToScreen(frame,
                    QuadMesh({0.0f, 0.0f}, frame.size, {uv.x, uv.y}, {uv.x + uv.width, uv.y + uv.height}),
                    DrawColor(raw, resolved.tint));
}

// Clip and masks are copied from the state at this moment; maskDepth is left for Emit, which knows
// how many masks are open.
void UiDrawListBuilder::Push(UiDrawCommand command, const WalkState& state) {
    command.clipped = state.clipped;
    command.clip = state.clip;
    Item item;
    item.sortingOrder = state.sortingOrder;
    item.rank = state.rank;
    // Counts through the whole build, so each item's depth is unique and follows the order of the
    // walk.
    item.depth = ++depthCounter_;
    item.masks = state.masks;
    item.command = std::move(command);
    items_.push_back(std::move(item));
}

void UiDrawListBuilder::AddLabel(Label* label, const WalkState& state) {
    const RectFrame frame(label->rectTransform());
    if (!frame.usable) return;
    const float scale = frame.scale();
    // Divides the label's own alpha back out, because each glyph brings the alpha of its style. A
    // label alpha of 0.5 with an effective alpha of 0.4 gives 0.8, which a glyph of style alpha 1
    // then draws with. A zero label alpha would divide by zero, hence the guard.
    const float groupAlpha = label->color().a > 0.0f ? label->effectiveAlpha() / label->color().a : 0.0f;
    const Color renderer = label->rendererColor();
    const auto colorOf = [&](const TextStyle& style) {
        const Color c = style.color * renderer;
        return Color{c.r, c.g, c.b, style.color.a * groupAlpha};
    };

    // Held as a local value, since the lines are trimmed below to fit.
    TextLayout layout = label->layout();
    const Vector2 size = frame.size;
    const Label::OverflowMode overflow = label->overflowMode();
    // Truncate and Ellipsis show the lines that fit (at least the first).
    if (overflow != Label::OverflowMode::Overflow && !layout.lines.empty()) {
        float height = 0.0f;
        std::size_t keep = 0;
        // Lines of height 20 in a box of 50 add up to 20, then 40; a third would reach 60, so two
        // stay. The keep == 0 test admits the first line even when it is too tall, which also
        // guarantees that lines.back() below exists.
        while (keep < layout.lines.size() &&
               (keep == 0 || height + layout.lines[keep].height <= size.y + kFitSlack))
            height += layout.lines[keep++].height;
        const bool cut = keep < layout.lines.size();
        layout.lines.resize(keep);
        layout.height = height;
        if (overflow == Label::OverflowMode::Ellipsis) {
            TextLayout::Line& last = layout.lines.back();
            const bool tooWide = last.width > size.x + kFitSlack;
            if ((cut || tooWide) && !last.glyphs.empty()) {
                const TextMeasurer& m = TextMetrics::measurer();
                // Copied before glyphs are removed, so the ellipsis keeps the style of the line's
                // original last glyph.
                TextStyle style = last.glyphs.back().style;
                const float dots = m.Advance(U'\u2026', style);
                // Glyphs go until the ellipsis fits behind the last one: in a box 100 wide with
                // dots 10 wide, a glyph ending at 95 is removed and one ending at 88 stays.
                while (!last.glyphs.empty() &&
                       last.glyphs.back().x + last.glyphs.back().advance + dots > size.x + kFitSlack)
                    last.glyphs.pop_back();
                while (!last.glyphs.empty() && last.glyphs.back().utf8 == " ") last.glyphs.pop_back();
                TextLayout::Glyph g;
                g.utf8 = kEllipsis;
                g.style = style;
                g.x = last.glyphs.empty() ? 0.0f : last.glyphs.back().x + last.glyphs.back().advance;
                g.advance = dots;
                // Shares the index of the glyph before it, so a limit on visible characters shows
                // or hides both together.
                g.character = last.glyphs.empty() ? 0 : last.glyphs.back().character;
                // lineStart aligns by this width, so it must match the shortened line.
                last.width = g.x + dots;
                last.glyphs.push_back(std::move(g));
            }
        }
    }

    // Vertical placement of the block, then each line horizontally.
    float top = size.y;
    // Local y grows upward and top is the upper edge of the text block. With a box of 100 and a
    // block of 40, the middle alignments give 70, so the text spans 70 to 30; the bottom ones give
    // 40, so it ends at 0.
    switch (label->alignment()) {
        case Label::Alignment::Left:
        case Label::Alignment::Center:
        case Label::Alignment::Right:
            top = (size.y + layout.height) / 2.0f;
            break;
        case Label::Alignment::BottomLeft:
        case Label::Alignment::Bottom:
        case Label::Alignment::BottomRight:
            top = layout.height;
            break;
        default:
            break;
    }
    // Each line is aligned by its own width. A line wider than the box gets a negative start when
    // centred or right-aligned: 120 in 100, centred, starts at -10.
    const auto lineStart = [&](float width) {
        switch (label->alignment()) {
            case Label::Alignment::Top:
            case Label::Alignment::Center:
            case Label::Alignment::Bottom:
                return (size.x - width) / 2.0f;
            case Label::Alignment::TopRight:
            case Label::Alignment::Right:
            case Label::Alignment::BottomRight:
                return size.x - width;
            default:
                return 0.0f;
        }
    };

    const int visible = label->maxVisibleCharacters();
    UiDrawCommand glyphs;
    glyphs.kind = UiDrawCommand::Kind::Glyphs;
    glyphs.source = label->gameObject()->name();
    UiDrawCommand bars;
    bars.source = glyphs.source;
    // One command per inline sprite, since a command carries a single texture.
    std::vector<UiDrawCommand> spriteQuads;

    // y is the middle of the bar. Working in local units before ToScreen lets the bar rotate and
    // scale with the label.
    const auto bar = [&](float x0, float x1, float y, float thickness, Color color) {
        const std::vector<UiVertex> quad = ToScreen(
            frame, QuadMesh({x0, y - thickness / 2.0f}, {x1, y + thickness / 2.0f}, {0, 0}, {1, 1}), color);
        bars.vertices.insert(bars.vertices.end(), quad.begin(), quad.end());
    };

    float lineTop = top;
    for (const TextLayout::Line& line : layout.lines) {
        const float boxHeight = (fontShape_.ascent + fontShape_.descent) * line.size;
        // Spare line height is split evenly above and below the glyph box. With the default shape,
        // lineTop 100, height 30 and size 20, the box is 20 high, the gap 5 and the ascent 16, so
        // the baseline is 79.
        const float baseline = lineTop - (line.height - boxHeight) / 2.0f - fontShape_.ascent * line.size;
        const float x0 = lineStart(line.width);
        for (const TextLayout::Glyph& g : line.glyphs) {
            // Leaves this line only; the lines after it run the same test on their own glyphs.
            if (g.character >= visible) break;
            const Color color = colorOf(g.style);
            const float penX = x0 + g.x;
            if (g.sprite) {
                std::string id = g.spriteName;
                if (id.empty() && sprites_) id = sprites_->InlineSpriteId(g.spriteIndex);
                // A made-up id keeps Resolve from taking the sprite for a deliberate flat quad, so
                // its warning can name the index.
                if (id.empty()) id = "<sprite " + std::to_string(g.spriteIndex) + ">";
                const ResolvedSprite resolved = Resolve(id, {}, label->gameObject()->name());
                const float bottom = baseline - fontShape_.descent * g.style.size;
                UiDrawCommand quad;
                quad.source = glyphs.source;
                quad.texture = resolved.texture;
                const Color tint = resolved.tint;
                // The sprite is a square as wide as its advance. It keeps the table's tint and
                // takes only its alpha from the text colour.
                quad.vertices = ToScreen(
                    frame, QuadMesh({penX, bottom}, {penX + g.advance, bottom + g.advance}, {0, 0}, {1, 1}),
                    Color{tint.r, tint.g, tint.b, tint.a * color.a});
                spriteQuads.push_back(std::move(quad));
            } else if (g.utf8 != " " && g.utf8 != "\t") {
                const Vector2 pen = frame.Map({penX, baseline});
                glyphs.glyphs.push_back(
                    {g.utf8, pen.x, pen.y, g.style.size * scale, g.style.bold, g.style.italic, color});
            }
            // At least one screen pixel thick: at scale 0.5 and size 20, 1.4 units would be 0.7
            // pixels, so 1 / 0.5 = 2 units is used. Spaces and tabs reach this point too, which
            // keeps a bar unbroken between words.
            const float thickness = std::max(0.07f * g.style.size, 1.0f / std::max(scale, 1e-3f));
            if (g.style.underline)
                bar(penX, penX + g.advance, baseline - 0.12f * g.style.size, thickness, color);
            if (g.style.strikethrough)
                bar(penX, penX + g.advance, baseline + 0.28f * g.style.size, thickness, color);
        }
        lineTop -= line.height;
    }
    // Push order is draw order here: glyphs first, bars over them, sprites on top.
    if (!glyphs.glyphs.empty()) Push(std::move(glyphs), state);
    if (!bars.vertices.empty()) Push(std::move(bars), state);
    for (UiDrawCommand& quad : spriteQuads) Push(std::move(quad), state);
}

void UiDrawListBuilder::AddGraphic(Graphic* graphic, const WalkState& state) {
    if (auto* label = dynamic_cast<Label*>(graphic)) {
        if (graphic->effectiveAlpha() > 0.0f) AddLabel(label, state);
        return;
    }
    UiDrawCommand command;
    command.source = graphic->gameObject()->name();
    if (auto* image = dynamic_cast<Image*>(graphic))
        command.vertices = ImageVertices(image, command.texture);
    else if (auto* raw = dynamic_cast<RawImage*>(graphic))
        command.vertices = RawImageVertices(raw, command.texture);
    // Graphics that are neither label, image nor raw image have no vertices and end here.
    if (command.vertices.empty() || graphic->effectiveAlpha() <= 0.0f) return;
    Push(std::move(command), state);
}

// The state is passed by value, so what an object adds to it reaches its children but not its
// siblings. An inactive object ends the walk for its whole subtree.
void UiDrawListBuilder::Walk(GameObject* go, WalkState state) {
    if (!go->activeSelf() || go->IsDestroying()) return;
    const std::vector<Canvas*> canvases = go->GetComponents<Canvas>();
    if (!canvases.empty()) {
        auto enabled = std::find_if(canvases.begin(), canvases.end(), [](Canvas* c) { return c->enabled(); });
        if (enabled == canvases.end()) return;  // a switched-off canvas shows nothing
        if ((*enabled)->overrideSorting() && !(*enabled)->isRootCanvas()) {
            state.sortingOrder = (*enabled)->sortingOrder();
            // The new rank puts this subtree after the rest of its parent canvas when their
            // sorting orders are equal, even after later siblings. Masks and clip from above still
            // apply.
            state.rank = ++rankCounter_;
        }
    }
    Graphic* graphic = go->GetComponent<Graphic>();
    if (graphic && !graphic->isActiveAndEnabled()) graphic = nullptr;
    Mask* mask = go->GetComponent<Mask>();
    if (mask && !mask->isActiveAndEnabled()) mask = nullptr;

    // Runs before the mask's key joins the state, so the mask's own graphic isn't cut by its own
    // mask and lies beneath the children.
    if (graphic && (!mask || mask->showMaskGraphic())) AddGraphic(graphic, state);

    if (mask) {
        // The mask's shape is its graphic (a label or an empty one counts as its rectangle).
        MaskShape shape;
        shape.source = go->name();
        // The shape keeps the clip from above; a RectMask2D on the same object is applied only
        // further down, for the children.
        shape.clipped = state.clipped;
        shape.clip = state.clip;
        if (auto* image = dynamic_cast<Image*>(graphic))
            shape.vertices = ImageVertices(image, shape.texture);
        else if (auto* raw = dynamic_cast<RawImage*>(graphic))
            shape.vertices = RawImageVertices(raw, shape.texture);
        if (shape.vertices.empty()) {
            const RectFrame frame(RectTransform::Ensure(go));
            if (frame.usable)
                shape.vertices =
                    ToScreen(frame, QuadMesh({0, 0}, frame.size, {0, 0}, {1, 1}), Color::White());
            shape.texture = {};
        }
        // Only the stencil is written: alpha has no say in the shape's coverage beyond what the texture cuts.
        for (UiVertex& v : shape.vertices) v.color.a = 1.0f;
        const std::uint64_t key = KeyOf(mask);
        // Kept by key instead of in the items, because Emit may open the same mask several times.
        masks_[key] = std::move(shape);
        state.masks.push_back(key);
    }
    if (auto* rectMask = go->GetComponent<RectMask2D>(); rectMask && rectMask->isActiveAndEnabled()) {
        const RectFrame frame(RectTransform::Ensure(go));
        const Vector4 pad = rectMask->padding();
        // Padding insets left, bottom, right and top in that order. For a rotated rectangle the
        // clip is the upright box around it.
        const Rect box = frame.Bounds({pad.x, pad.y}, {frame.size.x - pad.z, frame.size.y - pad.w});
        state.clip = state.clipped ? Intersect(state.clip, box) : box;
        state.clipped = true;
    }
    for (Transform* child : go->transform()->children()) Walk(child->gameObject(), state);
}

UiDrawList UiDrawListBuilder::Emit() {
    // Sorting can separate items that share a mask, which is why masks are opened and closed only
    // after it.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.depth < b.depth;
    });
    UiDrawList out;
    out.reserve(items_.size() + 8);
    // Keys of the masks raised at this point of the list, outermost first; its size is the current
    // stencil level.
    std::vector<std::uint64_t> open;
    const auto maskCommand = [&](UiDrawCommand::Kind kind, std::uint64_t key, int depth) {
        const MaskShape& shape = masks_[key];
        UiDrawCommand c;
        c.kind = kind;
        c.source = shape.source;
        c.texture = shape.texture;
        c.vertices = shape.vertices;
        c.maskDepth = depth;
        c.clipped = shape.clipped;
        c.clip = shape.clip;
        out.push_back(std::move(c));
    };
    const auto closeTo = [&](std::size_t keep) {
        while (open.size() > keep) {
            const std::uint64_t key = open.back();
            open.pop_back();
            // The size after the pop equals the depth the matching BeginMask was given.
            maskCommand(UiDrawCommand::Kind::EndMask, key, static_cast<int>(open.size()));
        }
    };
    for (Item& item : items_) {
        std::size_t common = 0;
        // Only the shared outer masks stay open. With P and Q open and an item under P and R, one
        // is common: Q ends at depth 1, R begins at depth 1, and the item draws at depth 2.
        while (common < open.size() && common < item.masks.size() && open[common] == item.masks[common])
            ++common;
        closeTo(common);
        while (open.size() < item.masks.size()) {
            const std::uint64_t key = item.masks[open.size()];
            maskCommand(UiDrawCommand::Kind::BeginMask, key, static_cast<int>(open.size()));
            open.push_back(key);
        }
        item.command.maskDepth = static_cast<int>(open.size());
        out.push_back(std::move(item.command));
    }
    // Closes what the last item left open, so every BeginMask has its EndMask.
    closeTo(0);
    return out;
}

// Null canvases aren't allowed in the list. Root canvases with equal sorting orders draw in list
// order, since each takes the next rank.
UiDrawList UiDrawListBuilder::Build(const std::vector<Canvas*>& rootCanvases) {
    items_.clear();
    masks_.clear();
    rankCounter_ = 0;
    depthCounter_ = 0;
    for (Canvas* canvas : rootCanvases) {
        WalkState state;
        state.sortingOrder = canvas->sortingOrder();
        state.rank = ++rankCounter_;
        Walk(canvas->gameObject(), state);
    }
    UiDrawList out = Emit();
    items_.clear();
    masks_.clear();
    return out;
}

UiDrawList UiDrawListBuilder::Build() {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return {};
    return Build(ui->RootCanvasesInOrder());
}

}  // namespace engine
