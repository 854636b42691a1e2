#pragma once

#include "engine/desktop/GlApi.h"
#include "engine/desktop/SceneDrawList.h"
#include "engine/desktop/UiDrawList.h"

namespace engine {

// Whether two frames' lists draw the very same picture: every vertex, matrix and colour the same bit for
// bit, the same arena and the same render targets at the same sizes.
bool SamePicture(const SceneDrawList& a, const SceneDrawList& b);
bool SamePicture(const UiDrawList& a, const UiDrawList& b);

// A copy of the picture in the window, taken when a frame drew exactly what the one before drew (a menu at
// rest): while the frames after it would draw it again, the window keeps showing it and reading the frame
// reads the copy. Main thread, context current.
class KeptFrame {
public:
    explicit KeptFrame(GlApi& gl) : gl_(gl) {}
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    // Copies the window's framebuffer (width x height pixels) into the keep; false when it cannot be kept.
    bool Keep(int width, int height);
    void Forget() { kept_ = false; }
    // Whether a picture of that size is kept.
    bool Holds(int width, int height) const { return kept_ && width == width_ && height == height_; }
    // The framebuffer holding the copy (0 while none is kept).
    GLuint framebuffer() const { return kept_ ? fbo_ : 0; }

private:
    void Release();

    GlApi& gl_;
    GLuint fbo_ = 0;
    GLuint color_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool kept_ = false;
};

}  // namespace engine
