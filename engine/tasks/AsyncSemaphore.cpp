/*
 * Hands out a limited number of slots, queueing tasks that find none free. count_ holds the free
 * slots and waiters_ the queue, both under mutex_. Whoever takes a waiter off the queue, be it
 * Release, a cancellation or the destructor, also ends its task, after letting go of the mutex.
 */
#include "engine/tasks/AsyncSemaphore.h"

#include <stdexcept>

namespace engine {

struct AsyncSemaphore::Waiter {
    // true sends continuations through the main-thread queue even when the task ends on the main
    // thread.
    TaskCompletionSource<> source{true};
    CancellationRegistration registration;
};

AsyncSemaphore::AsyncSemaphore(int initialCount, int maxCount) : count_(initialCount), max_(maxCount) {
    if (initialCount < 0 || maxCount < 1 || initialCount > maxCount)
        throw std::invalid_argument("semaphore counts out of range");
}

AsyncSemaphore::~AsyncSemaphore() {
    std::deque<std::shared_ptr<Waiter>> waiters;
    {
        std::lock_guard lock(mutex_);
        waiters.swap(waiters_);
    }
    for (auto& w : waiters) {
        w->registration.Dispose();
        w->source.TrySetCanceled();
    }
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken token) {
    if (token.IsCancellationRequested()) return Task<>::FromCanceled();
    auto waiter = std::make_shared<Waiter>();
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0 && waiters_.empty()) {
            --count_;
            return CompletedTask();
        }
        waiters_.push_back(waiter);
    }
    std::weak_ptr<Waiter> weak = waiter;
    // Register runs the callback at once if the token was cancelled meanwhile, so the waiter must
    // already be queued and mutex_, which the callback locks, must be free.
    waiter->registration = token.Register([this, weak] {
        auto w = weak.lock();
        if (!w) return;
        bool removed = false;
        {
            std::lock_guard lock(mutex_);
            for (auto it = waiters_.begin(); it != waiters_.end(); ++it)
                if (*it == w) {
                    waiters_.erase(it);
                    removed = true;
                    break;
                }
        }
        // If the waiter was no longer queued, Release or the destructor has taken it and decides
        // its outcome.
        if (removed) w->source.TrySetCanceled();
    });
    return waiter->source.GetTask();
}

bool AsyncSemaphore::TryWait() {
    std::lock_guard lock(mutex_);
    if (count_ > 0 && waiters_.empty()) {
        --count_;
        return true;
    }
    return false;
}

void AsyncSemaphore::Release() {
    std::shared_ptr<Waiter> next;
    {
        std::lock_guard lock(mutex_);
        if (!waiters_.empty()) {
            next = waiters_.front();
            waiters_.pop_front();
        } else {
            if (count_ >= max_) throw std::logic_error("semaphore released more often than taken");
            ++count_;
            return;
        }
    }
    // The slot passes straight to this waiter, so count_ stays unchanged.
    next->registration.Dispose();
    next->source.TrySetResult();
}

int AsyncSemaphore::CurrentCount() const {
    std::lock_guard lock(mutex_);
    return count_;
}

int AsyncSemaphore::WaitingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(waiters_.size());
}

}  // namespace engine
