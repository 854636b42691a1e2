#pragma once

#include <gtest/gtest.h>

#include "engine/core/MainThread.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"

namespace test_support {

// Steps frames until done() holds. Worker jobs (HTTP exchanges, file work) run in real time and hand their
// results to the main thread, so the test waits for the pool before each frame instead of sleeping. The wait
// is bounded, so a hang fails the test instead of stalling it. True when done() held in the end.
template <class Done>
bool StepUntilDone(engine::testing::Harness& harness, Done&& done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
        engine::ThreadPool::Shared().WaitIdle();
        harness.Step();
    }
    return done();
}

// Steps frames until the task has ended; true when it did.
template <class T>
bool StepUntilCompleted(engine::testing::Harness& harness, const engine::Task<T>& task, int maxFrames = 300) {
    return StepUntilDone(
        harness, [&task] { return task.IsCompleted(); }, maxFrames);
}

// The task's result once it has completed; the test fails (and gets T{}) when it never completes or faults.
template <class T>
T AwaitResult(engine::testing::Harness& harness, const engine::Task<T>& task, int maxFrames = 300) {
    EXPECT_TRUE(StepUntilCompleted(harness, task, maxFrames)) << "the task never completed";
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
    return task.IsCompletedSuccessfully() ? task.Result() : T{};
}

// Frames that do not move the clock until no worker job and no main-thread work is left, so nothing a test
// started is still suspended when the engine goes. Fails the test when work is still in flight after
// maxFrames.
inline bool SettleWork(engine::testing::Harness& harness, int maxFrames = 400) {
    for (int i = 0; i < maxFrames; ++i) {
        engine::ThreadPool::Shared().WaitIdle();
        if (engine::MainThread::PendingCount() == 0) return true;
        harness.Step(0.0f);
    }
    ADD_FAILURE() << "work still in flight after " << maxFrames << " frames";
    return false;
}

}  // namespace test_support
