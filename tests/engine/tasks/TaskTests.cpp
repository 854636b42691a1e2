/*
 * Checks coroutine tasks together with the worker pool, delays, the semaphore and frame routines.
 * A task runs at once until it meets something unfinished; results from workers, delays and
 * released semaphore slots then arrive when the harness steps a frame. That is why the tests look
 * at the state both before and after a step. Cancelling a token is different, as it takes effect
 * inside the cancelling call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Delay.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "support/FrameStepping.h"

using namespace engine;
using test_support::StepUntilCompleted;

namespace {

// Both parameters are taken by value so that they live in the coroutine frame across the
// suspension. If the awaited task failed or was cancelled, the await throws, the addition is
// skipped and the returned task ends the same way.
Task<int> Add(Task<int> a, int b) {
    int value = co_await a;
    co_return value + b;
}

class TaskTest : public ::testing::Test {
protected:
    // Each step moves the engine clock by 0.1 seconds; the delay tests count their frames on this.
    engine::testing::Harness harness{0.1f};
};

}  // namespace

TEST_F(TaskTest, StartsEagerlyAndContinuesAtOnceOnACompletedTask) {
    std::vector<std::string> log;
    auto body = [&log]() -> Task<int> {
        log.push_back("start");
        int v = co_await FromResult(41);
        log.push_back("after");
        co_return v + 1;
    };
    Task<int> t = body();
    // No frame was stepped, so both entries prove that neither the start nor the await of a
    // finished task went through a queue.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "after"}));
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 42);
}

TEST_F(TaskTest, WorkerResultsComeBackOnTheMainThread) {
    std::atomic<bool> ranOnWorker{false};
    std::atomic<bool> go{false};
    bool continuedOnMain = false;
    Task<int> work = RunOnWorker([&] {
        while (!go) std::this_thread::yield();  // still running when the awaiter arrives
        ranOnWorker = !MainThread::IsMainThread();
        return 20;
    });
    // The captures live in the lambda object and not in the coroutine frame, so the lambda must
    // stay alive until its coroutine has finished.
    auto follow = [&](Task<int> w) -> Task<int> {
        int v = co_await w;
        continuedOnMain = MainThread::IsMainThread();
        co_return v * 2;
    };
    Task<int> doubled = follow(work);
    // Released only after the await, which guarantees that the coroutine really suspended and has
    // to be brought back from another thread.
    go = true;
    ThreadPool::Shared().WaitIdle();
    EXPECT_FALSE(doubled.IsCompleted()) << "the continuation waits for the main-thread queue";
    ASSERT_TRUE(StepUntilCompleted(harness, doubled));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_TRUE(continuedOnMain);
    EXPECT_EQ(doubled.Result(), 40);
}

// An exception thrown on the worker is stored in the task and thrown again at each await or read
// of the result. TaskCanceledException is the exception to this: it marks the task as cancelled
// and not as faulted.
TEST_F(TaskTest, FaultsAndCancellationsTravelThroughAwaits) {
    Task<int> broken = RunOnWorker([]() -> int { throw std::runtime_error("disk on fire"); });
    Task<int> chained = Add(broken, 1);
    ASSERT_TRUE(StepUntilCompleted(harness, chained));
    EXPECT_TRUE(chained.IsFaulted());
    EXPECT_EQ(chained.ErrorMessage(), "disk on fire");
    EXPECT_THROW(chained.Result(), std::runtime_error);

    Task<int> cancelled = RunOnWorker([]() -> int { throw TaskCanceledException(); });
    Task<int> after = Add(cancelled, 1);
    ASSERT_TRUE(StepUntilCompleted(harness, after));
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_TRUE(after.IsCanceled());
    EXPECT_TRUE(after.IsCompleted()) << "a cancelled task counts as completed";

    TaskCompletionSource<int> source;
    Task<int> pending = source.GetTask();
    EXPECT_THROW(pending.Result(), std::logic_error) << "no blocking wait on the main thread";
}

TEST_F(TaskTest, DelayFollowsTheEngineClockAndCanBeCancelled) {
    Task<> delay = Delay(0.25);
    // Two steps make 0.2 seconds, short of 0.25; the third reaches 0.3 and ends the delay.
    harness.StepFrames(2);
    EXPECT_FALSE(delay.IsCompleted());
    harness.Step();
    EXPECT_TRUE(delay.IsCompletedSuccessfully());

    CancellationTokenSource cts;
    bool threw = false;
    auto waiter = [&]() -> Task<> {
        try {
            co_await Delay(10.0, cts.Token());
        } catch (const TaskCanceledException&) {
            threw = true;
        }
    };
    Task<> w = waiter();
    harness.Step();
    // The waiter is resumed inside this call, so its catch block has run before the next line.
    // Having caught the exception, its own task ends successfully.
    cts.Cancel();
    EXPECT_TRUE(threw);
    EXPECT_TRUE(w.IsCompletedSuccessfully());
    EXPECT_TRUE(Delay(1.0, cts.Token()).IsCanceled()) << "an already cancelled token ends the delay at once";
}

TEST_F(TaskTest, PendingDelaysEndWhenTheEngineStops) {
    Task<> orphan;
    {
        engine::testing::Harness local;
        orphan = Delay(100.0);
    }
    EXPECT_TRUE(orphan.IsCanceled());
}

// The gate has one slot, so the first user enters at once and the others queue. Each holds the
// slot over a delay, and its release lets in the next. When all are done the count is back at its
// maximum of 1, and one more release throws.
TEST_F(TaskTest, SemaphoreServesWaitersInArrivalOrder) {
    AsyncSemaphore gate(1, 1);
    std::vector<int> order;
    auto user = [&](int id) -> Task<> {
        co_await gate.WaitAsync();
        order.push_back(id);
        co_await Delay(0.05);
        gate.Release();
    };
    Task<> a = user(1);
    Task<> b = user(2);
    Task<> c = user(3);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_EQ(gate.WaitingCount(), 2);
    harness.StepFrames(10);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(c.IsCompletedSuccessfully());
    EXPECT_EQ(gate.CurrentCount(), 1);
    EXPECT_THROW(gate.Release(), std::logic_error);
}

// Code after a release can rely on the waiter not having run yet; it goes on in the next step.
TEST_F(TaskTest, ReleasedWaiterGoesOnThroughTheQueueNotInsideRelease) {
    AsyncSemaphore gate(0, 1);
    bool entered = false;
    auto user = [&]() -> Task<> {
        co_await gate.WaitAsync();
        entered = true;
    };
    Task<> t = user();
    gate.Release();
    EXPECT_FALSE(entered);
    harness.Step();
    EXPECT_TRUE(entered);
}

// Cancelling takes one waiter out and leaves the other queued. Destroying the gate then cancels
// that one, as nobody could release it any more.
TEST_F(TaskTest, CancelledWaiterLeavesTheQueueAndADeadGateCancelsTheRest) {
    CancellationTokenSource cts;
    Task<> cancelled;
    Task<> orphan;
    {
        AsyncSemaphore gate(0, 1);
        cancelled = gate.WaitAsync(cts.Token());
        orphan = gate.WaitAsync();
        cts.Cancel();
        EXPECT_TRUE(cancelled.IsCanceled());
        EXPECT_EQ(gate.WaitingCount(), 1);
    }
    EXPECT_TRUE(orphan.IsCanceled());
}

TEST_F(TaskTest, ARoutineCanWaitForATask) {
    struct Host : Behaviour {};
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    TaskCompletionSource<int> source;
    int seen = 0;
    auto routine = [&](Task<int> task) -> Routine {
        co_await task;
        seen = task.Result();
    };
    // The routine stays suspended over frames while the task is open, and picks up the result in a
    // step after it was set.
    host->StartRoutine(routine(source.GetTask()));
    harness.Step();
    EXPECT_EQ(seen, 0);
    source.TrySetResult(7);
    harness.Step();
    EXPECT_EQ(seen, 7);
}
