#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/tasks/ThreadPool.h"

namespace test_support {

// Keeps every worker of the shared pool busy until Release (or the end of the scope), so a job submitted
// meanwhile cannot finish before the code under test awaits it. A job that is already done when it is
// awaited goes on within the call; tests of "in flight" states hold the workers to see those states.
class WorkersHeld {
public:
    WorkersHeld() : gate_(std::make_shared<Gate>()) {
        engine::ThreadPool& pool = engine::ThreadPool::Shared();
        const unsigned workers = pool.WorkerCount();
        for (unsigned i = 0; i < workers; ++i)
            pool.Submit([gate = gate_] {
                std::unique_lock lock(gate->mutex);
                ++gate->holding;
                gate->changed.notify_all();
                gate->changed.wait(lock, [&gate] { return gate->released; });
            });
        std::unique_lock lock(gate_->mutex);
        gate_->changed.wait(lock, [this, workers] { return gate_->holding == workers; });
    }
    ~WorkersHeld() { Release(); }
    WorkersHeld(const WorkersHeld&) = delete;
    WorkersHeld& operator=(const WorkersHeld&) = delete;

    void Release() {
        {
            std::lock_guard lock(gate_->mutex);
            gate_->released = true;
        }
        gate_->changed.notify_all();
    }

private:
    // Shared with the held jobs, which may still be waking when the holder has gone.
    struct Gate {
        std::mutex mutex;
        std::condition_variable changed;
        unsigned holding = 0;
        bool released = false;
    };
    std::shared_ptr<Gate> gate_;
};

}  // namespace test_support
