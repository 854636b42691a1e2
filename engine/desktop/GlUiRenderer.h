#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/desktop/FontLibrary.h"
#include "engine/desktop/GlApi.h"
#include "engine/desktop/GlyphAtlas.h"
#include "engine/desktop/Picture.h"
#include "engine/desktop/SpriteTable.h"
#include "engine/desktop/UiDrawList.h"

namespace engine {

// Draws a UI draw list with OpenGL: texture times vertex colour, alpha blended (untextured triangles with a
// shader that skips the texture, opaque ones without blending), triangles of the same texture, mask depth
// and clip batched (a later command joins an earlier batch when nothing drawn in between overlaps it), masks
// through the stencil buffer, rectangular clips through the scissor test, glyphs from the glyph atlas. Sprite
// textures are made on first use: shapes are rasterised at once, picture files are read and decoded on a
// worker and drawn from the frame they arrive (until then, and when they do not decode, the quad is flat).
// Main thread, context current.
class GlUiRenderer {
public:
    GlUiRenderer(GlApi& gl, std::shared_ptr<FontLibrary> fonts, const SpriteTable* sprites);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    // Compiles the shader; false with the reason when the driver refuses it.
    bool Init(std::string* error);
    // Draws over what the framebuffer holds, in a viewport of width x height pixels.
    void Draw(const UiDrawList& list, int width, int height);

    // Where raw images naming a render texture find what a camera drew into it (0: nothing yet).
    void SetRenderTargets(std::function<GLuint(const std::string&)> lookup) {
        renderTargets_ = std::move(lookup);
    }

    // Picture files still being read.
    int pendingPictures() const;
    // Draw calls issued so far.
    long long drawCalls() const { return drawCalls_; }

private:
    struct Texture {
        GLuint id = 0;
        bool failed = false;
        struct Pending {
            std::atomic<bool> done{false};
            std::optional<Picture> picture;
        };
        std::shared_ptr<Pending> pending;
    };
    struct BatchKey {
        GLuint texture = 0;
        int maskDepth = 0;
        bool clipped = false;
        Rect clip;
        bool flat = false;    // nothing to sample: the vertex colour as it is
        bool opaque = false;  // flat, and every vertex fully opaque
        bool operator==(const BatchKey& o) const {
            return texture == o.texture && maskDepth == o.maskDepth && clipped == o.clipped &&
                   flat == o.flat && opaque == o.opaque && clip.x == o.clip.x && clip.y == o.clip.y &&
                   clip.width == o.clip.width && clip.height == o.clip.height;
        }
    };
    enum class StencilMode { Test, Raise, Lower };

    GLuint TextureFor(const UiTexture& texture);
    BatchKey KeyFor(const UiDrawCommand& command);
    GLuint Upload(const Picture& picture);
    struct Batch {
        BatchKey key;
        std::vector<UiVertex> vertices;
        Rect bounds;  // screen pixels, with a pixel of slack
    };
    // How far back a batch may be joined (the search is linear).
    static constexpr std::size_t kBatchSearch = 64;

    void Add(const BatchKey& key, const UiVertex* vertices, std::size_t count);
    void AddGlyphs(const UiDrawCommand& command);
    void Flush();
    void Upload(const UiVertex* vertices, std::size_t count);
    // Draws `count` vertices of the buffer from `first` on.
    void DrawNow(const BatchKey& key, std::size_t first, std::size_t count, StencilMode mode);

    GlApi& gl_;
    std::shared_ptr<FontLibrary> fonts_;
    const SpriteTable* sprites_;
    std::unique_ptr<GlyphAtlas> atlas_;
    GLuint program_ = 0;
    GLuint flatProgram_ = 0;
    GLuint currentProgram_ = 0;
    bool blending_ = true;
    GLuint vao_ = 0;
    GLuint vbo_ = 0;
    GLint screenUniform_ = -1;
    GLint flatScreenUniform_ = -1;
    GLint alphaClipUniform_ = -1;
    GLuint white_ = 0;
    int width_ = 1;
    int height_ = 1;
    std::unordered_map<std::string, Texture> textures_;
    std::function<GLuint(const std::string&)> renderTargets_;
    std::unordered_set<std::string> warned_;
    std::vector<Batch> batches_;        // drawn at the next flush, in order
    std::vector<UiVertex> stream_;      // reused
    std::vector<UiVertex> glyphQuads_;  // reused
    long long drawCalls_ = 0;
};

}  // namespace engine
