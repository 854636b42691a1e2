/*
 * Queues callables from any thread and runs them on whichever thread calls Drain. A mutex guards
 * the queue, and work is swapped out under it, then run or destroyed after it is released.
 */
#include "engine/core/MainThread.h"

#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> items;
    // The thread that first touches the queue counts as main until MarkCurrentThreadAsMain says
    // otherwise.
    std::thread::id mainThread = std::this_thread::get_id();
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.items.push_back(std::move(work));
}

bool MainThread::IsMainThread() {
    return std::this_thread::get_id() == TheQueue().mainThread;
}

void MainThread::MarkCurrentThreadAsMain() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.mainThread = std::this_thread::get_id();
}

int MainThread::Drain() {
    Queue& q = TheQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(q.mutex);
        // Running from a private batch leaves the mutex free, so work may itself call Post without
        // deadlocking.
        batch.swap(q.items);
    }
    int count = 0;
    for (auto& work : batch) {
        work();
        ++count;
    }
    return count;
}

void MainThread::DiscardPending() {
    Queue& q = TheQueue();
    // Declared outside the locked block so that the callables' captured objects are destroyed
    // after the mutex is released.
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
    }
}

std::size_t MainThread::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

}  // namespace engine
