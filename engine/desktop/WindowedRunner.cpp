/*
 * Runs the engine's main loop in a window: each pass pumps events, steps the runtime, presents the
 * frame and then sleeps until the next deadline. The frame rate is looked up again every time, so
 * changed render settings take effect while running. A close request ends the loop before another
 * step.
 */
#include "engine/desktop/WindowedRunner.h"

#include <chrono>
#include <thread>

#include "engine/core/ForegroundNotices.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {

// Vertical sync wins over the target rate: at 60 Hz a count of 2 gives 30. An unknown refresh rate
// counts as 60.
double FramesPerSecond(DesktopFrontEnd& frontEnd, double fallback) {
    const RenderSettings& settings = RenderSettings::Current();
    if (settings.vSyncCount() > 0) {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(frontEnd.window().sdl());
        const double refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                ? mode.refresh_rate
                : 60.0;
        return refresh / settings.vSyncCount();
    }
    if (settings.targetFrameRate() > 0) return settings.targetFrameRate();
    return fallback;
}

}  // namespace

int RunWindowed(Runtime& runtime, DesktopFrontEnd& frontEnd, const WindowedOptions& options) {
    using clock = std::chrono::steady_clock;
    ForegroundNotices foreground;
    int frames = 0;
    auto next = clock::now();
    while (options.frameLimit <= 0 || frames < options.frameLimit) {
        const auto started = clock::now();
        frontEnd.PumpEvents();
        if (frontEnd.closeRequested()) break;
        runtime.Step();
        ++frames;
        foreground.AfterFrame();
        if (options.afterFrame) options.afterFrame(frames);
        frontEnd.Present();
        if (options.busySeconds)
            *options.busySeconds += std::chrono::duration<double>(clock::now() - started).count();
        if (options.shouldExit && options.shouldExit()) break;
        const double fps = FramesPerSecond(frontEnd, options.defaultFramesPerSecond);
        if (fps > 0.0) {
            // Builds on the previous deadline, not on the wake-up time, so small oversleeps don't
            // add up; at 50 frames per second it moves by 20 ms.
            next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            const auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;  // running late: no burst of frames to catch up
        }
    }
    return frames;
}

}  // namespace engine
