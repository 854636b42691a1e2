/*
 * Runs queued jobs on worker threads that share one deque under one mutex. Submit appends a job
 * and wakes a worker, which takes jobs from the front and runs each with the mutex released.
 * WaitIdle needs both an empty queue and a zero busy count, since a job being run has already left
 * the queue.
 */
#include "engine/tasks/ThreadPool.h"

#include <algorithm>

namespace engine {

ThreadPool::ThreadPool(unsigned workers) {
    workers = std::max(1u, workers);
    threads_.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker that has just found nothing to do cannot miss the
        // wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    // Workers drain the queue before they return, so this also waits for queued jobs.
    for (auto& t : threads_) t.join();
}

ThreadPool& ThreadPool::Shared() {
    static ThreadPool pool(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
    return pool;
}

void ThreadPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

bool ThreadPool::WaitIdleFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && busy_ == 0; });
}

void ThreadPool::Work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        job();  // jobs catch their own exceptions; see RunOnWorker
        {
            std::lock_guard lock(mutex_);
            --busy_;
            if (jobs_.empty() && busy_ == 0) idle_.notify_all();
        }
    }
}

}  // namespace engine
