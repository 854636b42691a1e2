#include "engine/desktop/DesktopWindow.h"

#include "engine/core/Log.h"

// Last: the X11 headers it pulls in define macros such as None and Status.
#include <SDL_syswm.h>

namespace engine {
namespace {

constexpr float kDefaultDpi = 96.0f;

struct ContextKind {
    bool gles;
    int major;
    int minor;
    const char* name;
};

}  // namespace

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const WindowOptions& options, std::string* error) {
    // The game's own SIGINT and SIGTERM handlers stay in charge of stopping it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The first click on a window that is not focused is a click, not just focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // With an X display and no driver asked for by name, X11 is asked for first: left to probe, SDL now and
    // then ends on its offscreen driver under a virtual display. Without X11 it probes as usual.
    const char* display = SDL_getenv("DISPLAY");
    bool video = false;
    if (!SDL_getenv("SDL_VIDEODRIVER") && display && *display) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    }
    if (!video && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no window,
    // unless one was asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        !(requested && driver == requested)) {
        if (error) *error = "no display (SDL found only its " + driver + " video driver; is DISPLAY set?)";
        return nullptr;
    }
    const ContextKind kinds[] = {{false, 3, 3, "OpenGL 3.3 core"}, {true, 3, 0, "OpenGL ES 3.0"}};
    std::string failures;
    for (const ContextKind& kind : kinds) {
        if (options.gles && !kind.gles) continue;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, kind.gles ? "1" : "0");
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            kind.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                           SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
        if (window->window_) window->context_ = SDL_GL_CreateContext(window->window_);
        std::string missing;
        if (window->context_ && SDL_GL_MakeCurrent(window->window_, window->context_) == 0 &&
            window->gl_.Load(kind.gles, &missing)) {
            window->renderer_ = window->gl_.String(GL_RENDERER);
            window->version_ = window->gl_.String(GL_VERSION);
            Log::Info(std::string("Window: ") + kind.name + " context through " + driver + ", " +
                      window->version_ + " on " + window->renderer_);
            window->RefreshSizes();
            return window;
        }
        failures += std::string(failures.empty() ? "" : "; ") + kind.name + ": " +
                    (missing.empty() ? SDL_GetError() : "no " + missing);
        if (window->context_) SDL_GL_DeleteContext(window->context_);
        if (window->window_) SDL_DestroyWindow(window->window_);
        window->context_ = nullptr;
        window->window_ = nullptr;
    }
    if (error) *error = "no OpenGL context (" + failures + ")";
    // The destructor of the empty window gives the video subsystem back.
    return nullptr;
}

DesktopWindow::~DesktopWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void DesktopWindow::RefreshSizes() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
}

float DesktopWindow::dpi() const {
    float reported = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &reported, nullptr, nullptr) != 0 || !(reported > 0.0f))
        reported = kDefaultDpi;
    const float ratio =
        windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    return reported * (ratio > 0.0f ? ratio : 1.0f);
}

void DesktopWindow::SetVSync(int count) {
    if (count < 0) count = 0;
    if (count == vsync_) return;
    vsync_ = count;
    if (SDL_GL_SetSwapInterval(count) != 0 && count > 1) SDL_GL_SetSwapInterval(1);
}

void DesktopWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

unsigned long DesktopWindow::nativeWindowId() const {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11) return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

}  // namespace engine
