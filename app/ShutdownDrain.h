#pragma once

#include <chrono>

#include "engine/core/Runtime.h"

// The executable's last frames: replies still on the way (a fire-and-forget analytics call, say) land
// before the engine and its objects go, so no request is left half-done. Bounded in frames: once the bound
// passes, whatever is still in flight is cancelled, so a held exchange cannot keep the exit waiting for its
// transfer time-out.
class ShutdownDrain {
public:
    struct Options {
        int maxFrames = 120;
        // How long each frame waits for the workers before it runs: the frame time of the run.
        std::chrono::milliseconds frameWait{16};
    };
    struct Result {
        int frames = 0;          // frames run while draining
        bool cancelled = false;  // the bound passed and the exchanges still in flight were cancelled
    };

    static Result Run(engine::Runtime& runtime, const Options& options);
};
