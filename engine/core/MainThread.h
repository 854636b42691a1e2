#pragma once

#include <functional>

namespace engine {

// Work handed to the main thread from any thread; drained once per frame, in posting order.
class MainThread {
public:
    static void Post(std::function<void()> work);
    static bool IsMainThread();
    // Runs what was posted before the call; work posted meanwhile waits for the next drain.
    static int Drain();
    static std::size_t PendingCount();
    static void MarkCurrentThreadAsMain();
    // Drops what is queued without running it; an engine that starts or stops must not run work that
    // belongs to another one's objects.
    static void DiscardPending();
};

}  // namespace engine
