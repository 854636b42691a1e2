#pragma once

#include <functional>

#include "engine/core/Runtime.h"
#include "engine/desktop/DesktopFrontEnd.h"

namespace engine {

struct WindowedOptions {
    int frameLimit = 0;                    // 0: no limit
    double defaultFramesPerSecond = 60.0;  // when the render settings leave the rate to the platform
    std::function<bool()> shouldExit;      // checked after every frame
    // After each frame is drawn and before it is shown (screenshots read it back here).
    std::function<void(int frame)> afterFrame;
    // Real time spent in frames (events, the engine's frame, the swap), without the waits of the pacing:
    // what the machine could do unpaced. Optional.
    double* busySeconds = nullptr;
};

// The desktop's frame loop, beside RunHeadless: SDL events, one engine frame, the swap, then pacing to the
// render settings' frame rate (or vSync's share of the display's refresh; a swap that does not wait, as
// under Xvfb, is paced all the same). Runs until the frame limit, the exit condition or a close request.
// Returns the frames run.
int RunWindowed(Runtime& runtime, DesktopFrontEnd& frontEnd, const WindowedOptions& options);

}  // namespace engine
