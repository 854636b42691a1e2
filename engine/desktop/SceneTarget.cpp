/*
 * Draws the scene into the window, either directly or through an off-screen framebuffer that is
 * blitted onto it. Render chooses the path on each call from the scaled size and the clamped
 * sample count, and Ensure rebuilds the buffers only when these change. A multisampled image
 * passes through a second, single-sample framebuffer before it is stretched. Once the buffers
 * cannot be made, broken_ stays set and later calls draw into the window.
 */
#include "engine/desktop/SceneTarget.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

SceneTarget::~SceneTarget() {
    Release();
}

// Zeroes the names as well as deleting them, so it can run again after a half-made target or an
// earlier release.
void SceneTarget::Release() {
    if (sceneFbo_) gl_.DeleteFramebuffers(1, &sceneFbo_);
    if (resolveFbo_) gl_.DeleteFramebuffers(1, &resolveFbo_);
    GLuint buffers[3] = {sceneColor_, sceneDepth_, resolveColor_};
    for (GLuint b : buffers)
        if (b) gl_.DeleteRenderbuffers(1, &b);
    sceneFbo_ = resolveFbo_ = sceneColor_ = sceneDepth_ = resolveColor_ = 0;
    width_ = height_ = samples_ = 0;
}

bool SceneTarget::Ensure(int width, int height, int samples) {
    if (sceneFbo_ && width == width_ && height == height_ && samples == samples_) return true;
    Release();
    bool ok = gl_.NewRenderbufferTarget(width, height, samples, sceneFbo_, sceneColor_, &sceneDepth_);
    // A multisampled scene cannot be stretched in one blit: it is resolved at its own size first.
    if (ok && samples > 1)
        ok = gl_.NewRenderbufferTarget(width, height, 1, resolveFbo_, resolveColor_, nullptr);
    // Runs on success and failure alike, so the window's framebuffer is bound again in both cases.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Release();
        return false;
    }
    // Stored only after success: after a failure the sizes stay 0 and width() and height() report
    // no target.
    width_ = width;
    height_ = height;
    samples_ = samples;
    return true;
}

void SceneTarget::Render(int width, int height, float renderScale, int samples, Color background,
                         const std::function<void(int, int)>& drawScene) {
    // NaN or infinity counts as 1. A 1280x720 window at 0.75 gives 960x540; the lower bound of 1
    // below catches a 4-pixel side at 0.1, which rounds to 0.
    const float scale = std::isfinite(renderScale) ? std::clamp(renderScale, 0.1f, 2.0f) : 1.0f;
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    if (maxSamples_ == 0) {
        GLint most = 1;
        gl_.GetIntegerv(GL_MAX_SAMPLES, &most);
        maxSamples_ = std::max(1, static_cast<int>(most));
    }
    samples = std::clamp(samples, 1, maxSamples_);
    // At the window's own size with one sample an off-screen copy would add nothing but a full-screen blit
    // (on a software driver, a wait for the scene as well): the scene is drawn straight into the window.
    const bool direct = w == width && h == height && samples == 1;
    if (direct) {
        if (sceneFbo_) Release();
    } else if (!broken_ && !Ensure(w, h, samples)) {
        broken_ = true;
        Log::Warning("Renderer: no off-screen scene target; the scene draws straight into the window");
    }
    // The scissor test clips both glClear and glBlitFramebuffer, so a rectangle left over from
    // earlier drawing would cut the scene.
    gl_.Disable(GL_SCISSOR_TEST);
    if (direct || broken_) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.Viewport(0, 0, width, height);
        gl_.ClearColor(background.r, background.g, background.b, 1.0f);
        gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (drawScene) drawScene(width, height);
        return;
    }
    gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl_.Viewport(0, 0, width_, height_);
    gl_.ClearColor(background.r, background.g, background.b, 1.0f);
    gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (drawScene) {
        drawScene(width_, height_);
        gl_.BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    }

    GLuint source = sceneFbo_;
    if (samples_ > 1) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, source);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes, as with multisampling at scale 1, are copied pixel for pixel; other sizes are
    // filtered. Only colour is copied.
    gl_.BlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        width_ == width && height_ == height ? GL_NEAREST : GL_LINEAR);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
}

}  // namespace engine
