#pragma once

#include <gtest/gtest.h>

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
    return StepUntilDone(harness, [&task] { return task.IsCompleted(); }, maxFrames);
}

// The task's result once it has completed; the test fails (and gets T{}) when it never completes or faults.
template <class T>
T AwaitResult(engine::testing::Harness& harness, const engine::Task<T>& task, int maxFrames = 300) {
    EXPECT_TRUE(StepUntilCompleted(harness, task, maxFrames)) << "the task never completed";
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << task.ErrorMessage();
    return task.IsCompletedSuccessfully() ? task.Result() : T{};
}

}  // namespace test_support
