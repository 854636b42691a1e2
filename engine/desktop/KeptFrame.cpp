/*
 * Compares draw lists for exact equality and keeps a copy of the window's colour image in an
 * offscreen framebuffer. The SamePicture overloads walk two lists in step and stop at the first
 * difference, using SameBits for float data. Keep makes or reuses the framebuffer and copies into
 * it, while Release returns the object to holding nothing.
 */
#include "engine/desktop/KeptFrame.h"

#include <cstring>
#include <type_traits>

namespace engine {
namespace {

// Plain floats laid out without gaps: compared as the bits they are.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    static_assert(std::is_trivially_copyable_v<T>, "compared bit for bit");
    // Empty vectors may have null data pointers, which memcmp must not be given.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Vectors pick the more specialised overload above; this one would compare their internal pointers
// instead of their elements. Comparing bits makes 0.0 and -0.0 differ, while a NaN equals an
// identical NaN.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Another RenderTexture object counts as a difference even if its size and name agree; two null
// pointers match.
bool SameTarget(const std::shared_ptr<RenderTexture>& a, const std::shared_ptr<RenderTexture>& b) {
    if (a != b) return false;
    return !a || (a->width() == b->width() && a->height() == b->height() && a->name() == b->name());
}

}  // namespace

bool SamePicture(const SceneDrawList& a, const SceneDrawList& b) {
    if (!SameBits(a.lightDirection, b.lightDirection) || !SameBits(a.lightColor, b.lightColor) ||
        !SameBits(a.ambient, b.ambient) || a.views.size() != b.views.size())
        return false;
    for (std::size_t i = 0; i < a.views.size(); ++i) {
        const SceneView& x = a.views[i];
        const SceneView& y = b.views[i];
        if (!SameBits(x.view, y.view) || !SameBits(x.projection, y.projection) ||
            x.clearFlags != y.clearFlags || !SameBits(x.background, y.background) ||
            !SameTarget(x.target, y.target) || x.arena != y.arena || !SameBits(x.meshes, y.meshes) ||
            !SameBits(x.flats, y.flats))
            return false;
    }
    return true;
}

bool SamePicture(const UiDrawList& a, const UiDrawList& b) {
    // Equal sizes are needed before b can be indexed by a's positions. Order counts too, so the
    // same commands in another sequence are a different picture.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const UiDrawCommand& x = a[i];
        const UiDrawCommand& y = b[i];
        if (x.kind != y.kind || !(x.texture == y.texture) || x.maskDepth != y.maskDepth ||
            x.clipped != y.clipped || !SameBits(x.clip, y.clip) || !SameBits(x.vertices, y.vertices) ||
            x.glyphs.size() != y.glyphs.size())
            return false;
        for (std::size_t g = 0; g < x.glyphs.size(); ++g) {
            const UiGlyph& p = x.glyphs[g];
            const UiGlyph& q = y.glyphs[g];
            if (p.utf8 != q.utf8 || !SameBits(p.x, q.x) || !SameBits(p.baseline, q.baseline) ||
                !SameBits(p.pixelSize, q.pixelSize) || p.bold != q.bold || p.italic != q.italic ||
                !SameBits(p.color, q.color))
                return false;
        }
    }
    return true;
}

KeptFrame::~KeptFrame() {
    Release();
}

// Clearing the names makes repeated calls harmless, and the zero size makes the next Keep allocate
// again.
void KeptFrame::Release() {
    if (fbo_) gl_.DeleteFramebuffers(1, &fbo_);
    if (color_) gl_.DeleteRenderbuffers(1, &color_);
    fbo_ = color_ = 0;
    width_ = height_ = 0;
    kept_ = false;
}

bool KeptFrame::Keep(int width, int height) {
    // Cleared before anything can fail, so a failed call does not leave an older frame marked as
    // kept.
    kept_ = false;
    if (width <= 0 || height <= 0) return false;
    // The framebuffer is rebuilt only when missing or of another size; otherwise its storage is
    // reused.
    if (!fbo_ || width != width_ || height != height_) {
        Release();
        const bool complete = gl_.NewRenderbufferTarget(width, height, 1, fbo_, color_, nullptr);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            Release();
            return false;
        }
        width_ = width;
        height_ = height;
    }
    // The scissor test also limits blits, so a leftover clip would copy only part of the frame. It
    // stays disabled afterwards.
    gl_.Disable(GL_SCISSOR_TEST);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    gl_.BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds the window's framebuffer for both reading and drawing again, so later drawing does not
    // land in the copy.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    kept_ = true;
    return true;
}

}  // namespace engine
