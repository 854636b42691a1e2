#pragma once

#include <functional>

#include "engine/core/Runtime.h"

namespace engine {

struct HeadlessOptions {
    int frameLimit = 0;  // 0: no limit
    double targetFramesPerSecond =
        60.0;                          // frames are paced to this on the real clock; 0: as fast as possible
    std::function<bool()> shouldExit;  // checked after every frame
};

// Runs frames without a window until the frame limit or the exit condition. Returns the frames run. Raises
// the platform's resume notification after the frame that built the first scene, and its pause when it
// stops, as an application's start and exit do on the mobile platforms.
int RunHeadless(Runtime& runtime, const HeadlessOptions& options);

}  // namespace engine
