/*
 * Draws a UI draw list with OpenGL, merging triangles and glyphs into batches to save draw calls
 * while keeping the picture the same. Init comes first; Draw then sets the state, walks the
 * commands and queues them through Add, and Flush uploads the queue and issues it through DrawNow.
 * Mask commands force a flush because they change the stencil buffer that later batches test
 * against. Pictures are read and decoded on a worker thread and turned into textures when next
 * asked for, with a white texel standing in until then. The current program and blend state are
 * remembered between draws to skip repeated GL calls.
 */
#include "engine/desktop/GlUiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Two position floats, two texture coordinates and four colour floats, with no padding. Flush
// copies these structs to the GPU unchanged, using the stride and offsets set in Init.
static_assert(sizeof(UiVertex) == 8 * sizeof(float), "UiVertex is uploaded as eight floats");

// Maps pixels to clip space with the origin at the bottom left: on an 800 x 600 screen (0, 0)
// becomes (-1, -1) and (400, 300) becomes (0, 0). uScreen must not contain a zero.
const char* const kVertexShader = R"(
in vec2 aPosition;
in vec2 aUv;
in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Untextured quads (most panels and backdrops) skip the texture fetch, which is most of a software
// rasteriser's cost per pixel; white times the colour is the colour.
const char* const kFlatFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor;
}
)";

// A discarded fragment leaves the stencil untouched, which is how a mask picture's transparent
// parts stay outside the mask. With uAlphaClip at 0 no fragment is discarded.
const char* const kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uAlphaClip;
out vec4 outColor;
void main() {
    // Texture rows are stored top first; UI coordinates have (0, 0) at the bottom.
    vec4 color = texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)) * vColor;
    if (color.a < uAlphaClip) discard;
    outColor = color;
}
)";

// The prefix keeps a sprite and a file with the same id apart in the cache: "s:logo" and "f:logo".
// Untextured and render-target requests never reach this function.
std::string Key(const UiTexture& texture) {
    return (texture.kind == UiTexture::Kind::Sprite ? "s:" : "f:") + texture.id;
}

}  // namespace

// The sprite table is borrowed and must outlive the renderer; the fonts are shared. Either may be
// null: sprites then draw as plain quads and glyph commands draw nothing.
GlUiRenderer::GlUiRenderer(GlApi& gl, std::shared_ptr<FontLibrary> fonts, const SpriteTable* sprites)
    : gl_(gl), fonts_(std::move(fonts)), sprites_(sprites) {}

// Needs the context to be current. A decode still running is no obstacle, since the worker's task
// shares ownership of its result and never touches the renderer.
GlUiRenderer::~GlUiRenderer() {
    for (auto& [key, texture] : textures_)
        if (texture.id) gl_.DeleteTextures(1, &texture.id);
    if (white_) gl_.DeleteTextures(1, &white_);
    if (vbo_) gl_.DeleteBuffers(1, &vbo_);
    if (vao_) gl_.DeleteVertexArrays(1, &vao_);
    if (program_) gl_.DeleteProgram(program_);
    if (flatProgram_) gl_.DeleteProgram(flatProgram_);
}

bool GlUiRenderer::Init(std::string* error) {
    program_ = gl_.BuildProgram(kVertexShader, kFragmentShader, {"aPosition", "aUv", "aColor"}, error);
    if (!program_) return false;
    flatProgram_ =
        gl_.BuildProgram(kVertexShader, kFlatFragmentShader, {"aPosition", "aUv", "aColor"}, error);
    if (!flatProgram_) return false;
    screenUniform_ = gl_.GetUniformLocation(program_, "uScreen");
    flatScreenUniform_ = gl_.GetUniformLocation(flatProgram_, "uScreen");
    alphaClipUniform_ = gl_.GetUniformLocation(program_, "uAlphaClip");
    gl_.UseProgram(program_);
    // Sets the sampler to texture unit 0. A uniform call acts on the program in use, so UseProgram
    // has to come first; the value then stays with the program, and Draw selects that unit.
    gl_.Uniform1i(gl_.GetUniformLocation(program_, "uTexture"), 0);

    gl_.GenVertexArrays(1, &vao_);
    gl_.BindVertexArray(vao_);
    gl_.GenBuffers(1, &vbo_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    gl_.EnableVertexAttribArray(0);
    gl_.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    gl_.EnableVertexAttribArray(1);
    gl_.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl_.EnableVertexAttribArray(2);
    gl_.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(UiVertex, color)));

    // One opaque white pixel. Sampling it yields the vertex colour unchanged, so it serves
    // untextured quads and pictures that are not ready, and KeyFor recognises flat triangles by
    // its id.
    Picture white;
    white.width = white.height = 1;
    white.rgba = {255, 255, 255, 255};
    white_ = Upload(white);
    if (fonts_) atlas_ = std::make_unique<GlyphAtlas>(gl_, *fonts_);
    return true;
}

GLuint GlUiRenderer::Upload(const Picture& picture) {
    const GLuint id = gl_.NewTexture();
    // Declares the rows tightly packed, whatever alignment an earlier upload left set.
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   picture.rgba.data());
    return id;
}

// A picture counts until TextureFor collects it, so one that has finished decoding but has not
// been requested again is still included.
int GlUiRenderer::pendingPictures() const {
    int count = 0;
    for (const auto& [key, texture] : textures_)
        if (texture.pending) ++count;
    return count;
}

// Returns a texture to draw with now and never waits. A first request creates the cache entry and
// starts any loading; later requests find the entry and pick up the decoded result. Failures are
// cached too, so a bad picture is not read again each frame.
GLuint GlUiRenderer::TextureFor(const UiTexture& texture) {
    if (texture.kind == UiTexture::Kind::None) return white_;
    if (texture.kind == UiTexture::Kind::RenderTarget) {
        const GLuint id = renderTargets_ ? renderTargets_(texture.id) : 0;
        return id ? id : white_;
    }
    const std::string key = Key(texture);
    auto it = textures_.find(key);
    if (it == textures_.end()) {
        Texture made;
        std::string file = texture.kind == UiTexture::Kind::File ? texture.id : std::string();
        if (texture.kind == UiTexture::Kind::Sprite) {
            const SpriteEntry* entry = sprites_ ? sprites_->Find(texture.id) : nullptr;
            // A sprite without a file is rasterised and uploaded at once. One with a file takes
            // the same background path as a file picture.
            if (entry && entry->file.empty()) made.id = Upload(Pictures::Rasterise(*entry));
            if (entry) file = entry->file;
        }
        if (!made.id && !file.empty()) {
            auto pending = std::make_shared<Texture::Pending>();
            made.pending = pending;
            // The task captures shared ownership of the result and its own copy of the path, so it
            // depends on nothing in the renderer. It makes no GL calls, because the context
            // belongs to the drawing thread. Setting done comes last and publishes the picture: a
            // reader that sees true may read it without a lock.
            ThreadPool::Shared().Submit([pending, file] {
                if (std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(file))
                    pending->picture = Pictures::Decode(*bytes);
                pending->done.store(true);
            });
        }
        if (!made.id && !made.pending) made.failed = true;
        it = textures_.emplace(key, std::move(made)).first;
    }
    Texture& t = it->second;
    // Runs once per picture, on the drawing thread: the result becomes a texture or a failure, and
    // dropping the pending record releases the decoded pixels.
    if (t.pending && t.pending->done.load()) {
        if (t.pending->picture)
            t.id = Upload(*t.pending->picture);
        else
            t.failed = true;
        if (t.failed && warned_.insert(key).second)
            Log::Warning("UI renderer: the picture of '" + texture.id +
                         "' does not decode; drawn as a flat quad");
        t.pending.reset();
    }
    return t.id ? t.id : white_;
}

// Draws count vertices of the bound buffer, starting at first, with the state the key asks for.
// Test draws visible triangles inside the current mask, while Raise and Lower draw a mask's shape
// into the stencil buffer alone. Mask shapes always use the textured program, as only that one can
// discard by alpha.
void GlUiRenderer::DrawNow(const BatchKey& key, std::size_t first, std::size_t count, StencilMode mode) {
    if (count == 0) return;
    // Flat triangles need no texture; opaque ones no blending either (what they cover is replaced).
    const bool flat = key.flat && mode == StencilMode::Test;
    const GLuint program = flat ? flatProgram_ : program_;
    if (program != currentProgram_) {
        gl_.UseProgram(program);
        currentProgram_ = program;
    }
    const bool blend = !(flat && key.opaque);
    if (blend != blending_) {
        if (blend)
            gl_.Enable(GL_BLEND);
        else
            gl_.Disable(GL_BLEND);
        blending_ = blend;
    }
    if (!flat) gl_.BindTexture(GL_TEXTURE_2D, key.texture);
    if (key.clipped) {
        gl_.Enable(GL_SCISSOR_TEST);
        // Rounds outwards so that partly covered pixels stay visible: a clip from 10.4 to 20.2
        // becomes 10 to 21, 11 pixels wide. An inverted rectangle is held at size 0, since OpenGL
        // rejects negative sizes and would keep the previous box.
        const int x0 = static_cast<int>(std::floor(key.clip.xMin()));
        const int y0 = static_cast<int>(std::floor(key.clip.yMin()));
        const int x1 = static_cast<int>(std::ceil(key.clip.xMax()));
        const int y1 = static_cast<int>(std::ceil(key.clip.yMax()));
        gl_.Scissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
        gl_.Disable(GL_SCISSOR_TEST);
    }
    if (mode == StencilMode::Test && key.maskDepth == 0) {
        gl_.Disable(GL_STENCIL_TEST);
    } else {
        gl_.Enable(GL_STENCIL_TEST);
        // Stencil values count the masks around a pixel. With maskDepth 0, opening a mask raises 0
        // to 1 where its shape lies, content at depth 1 passes only where the value is 1, and
        // closing matches 1 and lowers it back to 0. Opening and closing must draw the same shape,
        // or stray values remain.
        const GLint ref = mode == StencilMode::Lower ? key.maskDepth + 1 : key.maskDepth;
        gl_.StencilFunc(GL_EQUAL, ref, 0xFF);
        gl_.StencilOp(GL_KEEP, GL_KEEP,
                      mode == StencilMode::Raise   ? GL_INCR
                      : mode == StencilMode::Lower ? GL_DECR
                                                   : GL_KEEP);
    }
    const bool maskPass = mode != StencilMode::Test;
    // A mask shape must not show, so colour writes are off for this one draw and restored right
    // after it.
    if (maskPass) gl_.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    if (!flat) gl_.Uniform1f(alphaClipUniform_, maskPass ? 0.01f : 0.0f);
    gl_.DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++drawCalls_;
    if (maskPass) gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Replaces the contents of whichever array buffer is bound, which is vbo_ from the start of Draw.
void GlUiRenderer::Upload(const UiVertex* vertices, std::size_t count) {
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(UiVertex)), vertices,
                   GL_STREAM_DRAW);
}

void GlUiRenderer::Flush() {
    if (batches_.empty()) return;
    // One upload for every batch, then a draw call each, in order.
    stream_.clear();
    for (const Batch& batch : batches_)
        stream_.insert(stream_.end(), batch.vertices.begin(), batch.vertices.end());
    Upload(stream_.data(), stream_.size());
    std::size_t first = 0;
    // Each batch starts where the previous one ended: batches of 6 and 12 vertices are drawn from
    // 0 and from 6. The copying loop above and this one must walk the batches in the same order.
    for (const Batch& batch : batches_) {
        DrawNow(batch.key, first, batch.vertices.size(), StencilMode::Test);
        first += batch.vertices.size();
    }
    batches_.clear();
}

void GlUiRenderer::Add(const BatchKey& key, const UiVertex* vertices, std::size_t count) {
    if (count == 0) return;
    Rect box = Rect::MinMaxRect(vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y);
    for (std::size_t i = 1; i < count; ++i)
        box = Rect::MinMaxRect(std::min(box.xMin(), vertices[i].x), std::min(box.yMin(), vertices[i].y),
                               std::max(box.xMax(), vertices[i].x), std::max(box.yMax(), vertices[i].y));
    // A pixel of slack: a triangle may cover the pixel its edge passes through.
    box = Rect::MinMaxRect(box.xMin() - 1.0f, box.yMin() - 1.0f, box.xMax() + 1.0f, box.yMax() + 1.0f);
    const auto overlaps = [](const Rect& a, const Rect& b) {
        return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
    };
    // The newest batch with the same key takes the triangles, unless a batch drawn after it covers any of
    // their pixels: triangles that do not overlap may be drawn in either order, so the picture stays.
    const std::size_t oldest = batches_.size() > kBatchSearch ? batches_.size() - kBatchSearch : 0;
    for (std::size_t i = batches_.size(); i-- > oldest;) {
        Batch& batch = batches_[i];
        // Equal keys are tested before overlap because triangles appended to the same batch still
        // draw after its earlier ones. With queued batches A and B, new triangles that fit A join
        // it if they stay clear of B, giving two draws; if they touch B, the search stops and they
        // become a third batch.
        if (batch.key == key) {
            batch.vertices.insert(batch.vertices.end(), vertices, vertices + count);
            batch.bounds = Rect::MinMaxRect(
                std::min(batch.bounds.xMin(), box.xMin()), std::min(batch.bounds.yMin(), box.yMin()),
                std::max(batch.bounds.xMax(), box.xMax()), std::max(batch.bounds.yMax(), box.yMax()));
            return;
        }
        if (overlaps(batch.bounds, box)) break;
    }
    batches_.push_back({key, std::vector<UiVertex>(vertices, vertices + count), box});
}

GlUiRenderer::BatchKey GlUiRenderer::KeyFor(const UiDrawCommand& command) {
    BatchKey key;
    key.texture = TextureFor(command.texture);
    key.maskDepth = command.maskDepth;
    key.clipped = command.clipped;
    key.clip = command.clip;
    // Nothing to sample (no texture, or one not loaded): the white texel would only return the colour.
    key.flat = key.texture == white_;
    // Opacity is claimed only for flat triangles, because a texture can be transparent where the
    // vertex colour is not. One vertex with alpha below 1 keeps blending on for the command.
    key.opaque = key.flat && std::all_of(command.vertices.begin(), command.vertices.end(),
                                         [](const UiVertex& v) { return v.color.a >= 1.0f; });
    return key;
}

// Builds two triangles per glyph from its place in the atlas and queues them like other triangles,
// so text merges into batches as well. Without an atlas the command is skipped.
void GlUiRenderer::AddGlyphs(const UiDrawCommand& command) {
    if (!atlas_) return;
    BatchKey key;
    key.texture = atlas_->texture();
    key.maskDepth = command.maskDepth;
    key.clipped = command.clipped;
    key.clip = command.clip;
    std::vector<UiVertex>& quads = glyphQuads_;
    quads.clear();
    for (const UiGlyph& glyph : command.glyphs) {
        std::size_t i = 0;
        const char32_t cp = Utf8::Decode(glyph.utf8, i);
        const int pixels = static_cast<int>(std::lround(glyph.pixelSize));
        const FontLibrary::Style style = FontLibrary::StyleOf(glyph.bold, glyph.italic);
        const GlyphAtlas::Entry* entry = atlas_->Get(cp, style, pixels);
        if (!entry) {
            // Full: draw what uses the old glyphs, then start the atlas over.
            Add(key, quads.data(), quads.size());
            quads.clear();
            // Queued batches still refer to the old places in the atlas, so they are drawn before
            // Reset lets new glyphs take those places. A glyph that still finds no room in the
            // emptied atlas is left out by the check below.
            Flush();
            atlas_->Reset();
            entry = atlas_->Get(cp, style, pixels);
        }
        if (!entry || entry->empty) continue;
        // Drawn at the size it was rasterised, scaled to the exact size asked for.
        const float k = glyph.pixelSize / static_cast<float>(std::clamp(pixels, FontLibrary::kMinPixelSize,
                                                                        FontLibrary::kMaxPixelSize));
        const float x0 = glyph.x + entry->left * k;
        // UI y grows upwards, so the top edge lies above the baseline and the bottom edge is found
        // by subtracting the height.
        const float y1 = glyph.baseline + entry->top * k;
        const float x1 = x0 + entry->width * k;
        const float y0 = y1 - entry->height * k;
        const Color c = glyph.color;
        const UiVertex quad[6] = {{x0, y0, entry->u0, entry->v0, c}, {x0, y1, entry->u0, entry->v1, c},
                                  {x1, y1, entry->u1, entry->v1, c}, {x0, y0, entry->u0, entry->v0, c},
                                  {x1, y1, entry->u1, entry->v1, c}, {x1, y0, entry->u1, entry->v0, c}};
        quads.insert(quads.end(), quad, quad + 6);
    }
    Add(key, quads.data(), quads.size());
}

void GlUiRenderer::Draw(const UiDrawList& list, int width, int height) {
    // A size of zero or less becomes 1, because the vertex shader divides by the screen size.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    gl_.Viewport(0, 0, width_, height_);
    gl_.Disable(GL_DEPTH_TEST);
    gl_.Disable(GL_CULL_FACE);
    gl_.Enable(GL_BLEND);
    blending_ = true;
    gl_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The stencil mask also governs clearing, so all eight bits are enabled before the clear.
    // Starting from 0 is what makes depth 0 mean outside any mask.
    gl_.StencilMask(0xFF);
    gl_.ClearStencil(0);
    gl_.Clear(GL_STENCIL_BUFFER_BIT);
    // Uniforms belong to one program, so the screen size is set in both. The textured program is
    // left in use and noted in currentProgram_, which DrawNow compares against.
    gl_.UseProgram(flatProgram_);
    gl_.Uniform2f(flatScreenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    gl_.UseProgram(program_);
    currentProgram_ = program_;
    gl_.Uniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    gl_.ActiveTexture(GL_TEXTURE0);
    gl_.BindVertexArray(vao_);
    gl_.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    batches_.clear();

    for (const UiDrawCommand& command : list) {
        switch (command.kind) {
            case UiDrawCommand::Kind::Triangles:
                Add(KeyFor(command), command.vertices.data(), command.vertices.size());
                break;
            case UiDrawCommand::Kind::Glyphs:
                AddGlyphs(command);
                break;
            case UiDrawCommand::Kind::BeginMask:
            case UiDrawCommand::Kind::EndMask:
                // The stencil changes here: what came before is drawn first.
                Flush();
                // The mask's vertices overwrite the stream that Flush has just drawn, so this draw
                // starts at vertex 0.
                Upload(command.vertices.data(), command.vertices.size());
                DrawNow(
                    {TextureFor(command.texture), command.maskDepth, command.clipped, command.clip}, 0,
                    command.vertices.size(),
                    command.kind == UiDrawCommand::Kind::BeginMask ? StencilMode::Raise : StencilMode::Lower);
                break;
        }
    }
    Flush();
    // Leaves clipping and masking off and blending on, so the last batch's state does not leak
    // into whatever is drawn next.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.Disable(GL_STENCIL_TEST);
    gl_.Enable(GL_BLEND);
    blending_ = true;
}

}  // namespace engine
