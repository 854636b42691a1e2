/*
 * Steps the runtime until the frame limit or the exit callback ends the loop, with the local
 * ForegroundNotices sending its pause as the function is left.
 */
#include "engine/core/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "engine/core/ForegroundNotices.h"

namespace engine {

int RunHeadless(Runtime& runtime, const HeadlessOptions& options) {
    using clock = std::chrono::steady_clock;
    const auto frameTime = options.targetFramesPerSecond > 0
                               ? std::chrono::duration<double>(1.0 / options.targetFramesPerSecond)
                               : std::chrono::duration<double>(0);
    ForegroundNotices foreground;
    int frames = 0;
    auto next = clock::now();
    while (options.frameLimit <= 0 || frames < options.frameLimit) {
        runtime.Step();
        ++frames;
        foreground.AfterFrame();
        if (options.shouldExit && options.shouldExit()) break;
        if (frameTime.count() > 0) {
            // Counted from the previous deadline, not from now, so small oversleeps do not add up:
            // at 50 frames per second deadlines stay 20 ms apart even if one wake-up is 1 ms late.
            next += std::chrono::duration_cast<clock::duration>(frameTime);
            auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;  // running late: do not try to catch up with a burst of frames
        }
    }
    return frames;
}

}  // namespace engine
