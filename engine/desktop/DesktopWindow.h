#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/desktop/GlApi.h"

namespace engine {

struct WindowOptions {
    std::string title = "Free Kick Duel";
    int width = 540;  // screen units; the drawable may have more pixels on a high-DPI screen
    int height = 960;
    bool fullscreen = false;
    bool gles = false;  // go straight to OpenGL ES 3.0 over EGL
};

// The SDL window and its OpenGL context: OpenGL 3.3 core first, OpenGL ES 3.0 through EGL when that cannot
// be had (or when asked for). Resizable, with a high-DPI drawable. Main thread.
class DesktopWindow {
public:
    // Null, with the reason in *error, when there is no display or no context of either kind.
    static std::unique_ptr<DesktopWindow> Open(const WindowOptions& options, std::string* error);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    SDL_Window* sdl() const { return window_; }
    GlApi& gl() { return gl_; }
    bool gles() const { return gl_.gles; }
    // "llvmpipe (LLVM 15.0.6, 256 bits)" and the like.
    const std::string& rendererName() const { return renderer_; }
    const std::string& versionText() const { return version_; }

    // Sizes as of the last RefreshSizes (done on open and by the front end after resize events).
    void RefreshSizes();
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    int drawableWidth() const { return drawableWidth_; }
    int drawableHeight() const { return drawableHeight_; }
    // The display's DPI, 96 when SDL does not know it (as under Xvfb), times the drawable-to-window ratio.
    float dpi() const;

    // Vertical blanks per swap (0 = off); applied only when it changes.
    void SetVSync(int count);
    void Swap();
    // The X11 window id, 0 elsewhere (tests drive the window with xdotool).
    unsigned long nativeWindowId() const;

private:
    DesktopWindow() = default;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlApi gl_;
    std::string renderer_;
    std::string version_;
    int windowWidth_ = 0;
    int windowHeight_ = 0;
    int drawableWidth_ = 0;
    int drawableHeight_ = 0;
    int vsync_ = -1;
};

}  // namespace engine
