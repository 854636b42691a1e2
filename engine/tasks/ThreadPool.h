#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/tasks/Task.h"

namespace engine {

// A fixed set of worker threads for file I/O, parsing, HTTP and crypto. Nothing on a worker touches game
// objects; results come back to the main thread through tasks.
class ThreadPool {
public:
    explicit ThreadPool(unsigned workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    static ThreadPool& Shared();

    void Submit(std::function<void()> job);
    unsigned WorkerCount() const { return static_cast<unsigned>(threads_.size()); }
    // Blocks until every queued job has run; for tests and shutdown only.
    void WaitIdle();
    // The same, for at most `timeout`; true when the pool is idle.
    bool WaitIdleFor(std::chrono::milliseconds timeout);

private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    int busy_ = 0;
    bool stopping_ = false;
};

// Runs fn on a worker; the task completes there and its continuations come back on the main thread.
// A TaskCanceledException from fn cancels the task; any other exception faults it.
template <class F>
auto RunOnWorker(F fn, CancellationToken token = {}) -> Task<std::invoke_result_t<F>> {
    using R = std::invoke_result_t<F>;
    TaskCompletionSource<R> source;
    Task<R> task = source.GetTask();
    ThreadPool::Shared().Submit([source, fn = std::move(fn), token]() mutable {
        if (token.IsCancellationRequested()) {
            source.TrySetCanceled();
            return;
        }
        try {
            if constexpr (std::is_void_v<R>) {
                fn();
                source.TrySetResult();
            } else {
                source.TrySetResult(fn());
            }
        } catch (const TaskCanceledException&) {
            source.TrySetCanceled();
        } catch (...) {
            source.TrySetException(std::current_exception());
        }
    });
    return task;
}

}  // namespace engine
