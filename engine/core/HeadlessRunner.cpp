#include "engine/core/HeadlessRunner.h"

#include <chrono>
#include <thread>

#include "engine/core/SceneManager.h"
#include "engine/platform/Device.h"

namespace engine {

int RunHeadless(Runtime& runtime, const HeadlessOptions& options) {
    using clock = std::chrono::steady_clock;
    const auto frameTime = options.targetFramesPerSecond > 0
                               ? std::chrono::duration<double>(1.0 / options.targetFramesPerSecond)
                               : std::chrono::duration<double>(0);
    // As the mobile platforms do, the game is told it has come to the foreground once it has started (after
    // the frame that built its first scene) and that it goes to the background when it stops.
    bool sceneLoaded = false;
    bool resumed = false;
    const std::uint64_t watch =
        SceneManager::sceneLoaded().Subscribe([&sceneLoaded](Scene, LoadSceneMode) { sceneLoaded = true; });
    int frames = 0;
    auto next = clock::now();
    while (options.frameLimit <= 0 || frames < options.frameLimit) {
        runtime.Step();
        ++frames;
        if (sceneLoaded && !resumed) {
            resumed = true;
            Device::RaisePause(false);
        }
        if (options.shouldExit && options.shouldExit()) break;
        if (frameTime.count() > 0) {
            next += std::chrono::duration_cast<clock::duration>(frameTime);
            auto now = clock::now();
            if (next > now)
                std::this_thread::sleep_until(next);
            else
                next = now;  // running late: do not try to catch up with a burst of frames
        }
    }
    SceneManager::sceneLoaded().Unsubscribe(watch);
    if (resumed) Device::RaisePause(true);
    return frames;
}

}  // namespace engine
