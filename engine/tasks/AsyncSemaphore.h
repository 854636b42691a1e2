#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

// A counting gate for tasks. Waiters are served first come, first served; a released waiter continues
// through the main-thread queue, not inside Release. Pending waiters are cancelled when the gate goes.
class AsyncSemaphore {
public:
    AsyncSemaphore(int initialCount, int maxCount);
    ~AsyncSemaphore();
    AsyncSemaphore(const AsyncSemaphore&) = delete;
    AsyncSemaphore& operator=(const AsyncSemaphore&) = delete;

    Task<> WaitAsync(CancellationToken token = {});
    // Takes a slot only if one is free now.
    bool TryWait();
    // Hands the slot to the first waiter, or returns it; releasing above the maximum is a bug (throws).
    void Release();
    int CurrentCount() const;
    int WaitingCount() const;

private:
    struct Waiter;
    mutable std::mutex mutex_;
    int count_;
    int max_;
    std::deque<std::shared_ptr<Waiter>> waiters_;
};

// Gives a slot taken from the gate back when it goes, however the holder's work ends.
class SemaphoreSlot {
public:
    explicit SemaphoreSlot(AsyncSemaphore& gate) : gate_(gate) {}
    ~SemaphoreSlot() { gate_.Release(); }
    SemaphoreSlot(const SemaphoreSlot&) = delete;
    SemaphoreSlot& operator=(const SemaphoreSlot&) = delete;

private:
    AsyncSemaphore& gate_;
};

}  // namespace engine
