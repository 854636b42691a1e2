#pragma once

#include <cstdint>

namespace engine {

// The process-level foreground notices every runner gives, as the mobile platforms do: the game is told it
// has come to the foreground once it has started (after the frame that built its first scene) and that it
// goes to the background when the runner stops. Services that only start on the first resume (the analytics
// client) depend on it.
class ForegroundNotices {
public:
    ForegroundNotices();
    ~ForegroundNotices();
    ForegroundNotices(const ForegroundNotices&) = delete;
    ForegroundNotices& operator=(const ForegroundNotices&) = delete;

    // Called after each frame: raises the first resume once a scene has loaded.
    void AfterFrame();
    bool resumed() const { return resumed_; }

private:
    bool sceneLoaded_ = false;
    bool resumed_ = false;
    std::uint64_t watch_ = 0;
};

}  // namespace engine
