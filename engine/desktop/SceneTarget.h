#pragma once

#include <functional>

#include "engine/desktop/GlApi.h"
#include "engine/math/Color.h"

namespace engine {

// Where the scene is drawn before the UI: an off-screen target at the render scale with the multisampling
// of the render settings, resolved and stretched onto the window; at the window's own size with one
// sample, the window itself. The UI is drawn afterwards at the window's own resolution.
class SceneTarget {
public:
    explicit SceneTarget(GlApi& gl) : gl_(gl) {}
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // Fills the window's framebuffer (width x height pixels) with the scene: cleared to the background,
    // then drawScene(targetWidth, targetHeight) with the scene's buffer bound.
    void Render(int width, int height, float renderScale, int samples, Color background,
                const std::function<void(int, int)>& drawScene = {});

    // The off-screen target's size and samples (0 while the scene goes straight into the window).
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    bool Ensure(int width, int height, int samples);
    void Release();

    GlApi& gl_;
    GLuint sceneFbo_ = 0;
    GLuint sceneColor_ = 0;
    GLuint sceneDepth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColor_ = 0;
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int maxSamples_ = 0;  // the driver's, asked once
    bool broken_ = false;
};

}  // namespace engine
