#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/tasks/Task.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

// Notes when it goes and on which thread: a coroutine frame destroyed shows as its local going.
struct Gone {
    bool gone = false;
    bool onMainThread = false;
};

class Local {
public:
    explicit Local(Gone& gone) : gone_(&gone) {}
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    ~Local() {
        gone_->gone = true;
        gone_->onMainThread = MainThread::IsMainThread();
    }

private:
    Gone* gone_;
};

Task<int> Inner(Task<int> awaited, Gone& gone, bool& wentOn) {
    const Local local(gone);
    const int value = co_await awaited;
    wentOn = true;
    co_return value;
}

Task<> Outer(Task<int> awaited, Gone& innerGone, Gone& outerGone, bool& innerWentOn, bool& outerWentOn) {
    const Local local(outerGone);
    Task<int> inner = Inner(std::move(awaited), innerGone, innerWentOn);
    co_await inner;
    outerWentOn = true;
}

enum class Drop { Here, OnAWorker, WithTheEnginesQueue, AfterTheResult };

struct AbandonCase {
    const char* name;
    Drop drop;
    bool wentOn;  // the awaiting coroutines ran on (the source had ended the task first)
};

class AbandonedSource : public ::testing::TestWithParam<AbandonCase> {};

}  // namespace

// A task whose every source went without ending it can never end: it counts as cancelled, and the
// coroutines suspended on it (and on them) are destroyed on the main thread instead of keeping themselves
// alive for ever.
TEST_P(AbandonedSource, DestroysTheCoroutinesWaitingOnIt) {
    const AbandonCase& c = GetParam();
    Gone innerGone, outerGone;
    bool innerWentOn = false, outerWentOn = false;
    Task<> outer;
    Task<int> awaited;
    {
        engine::testing::Harness harness;
        std::optional<TaskCompletionSource<int>> source(std::in_place);
        awaited = source->GetTask();
        outer = Outer(awaited, innerGone, outerGone, innerWentOn, outerWentOn);
        ASSERT_FALSE(innerGone.gone);
        switch (c.drop) {
            case Drop::Here:
                source.reset();
                break;
            case Drop::OnAWorker: {
                std::thread worker([moved = std::move(*source)]() mutable { (void)moved; });
                source.reset();
                worker.join();
                EXPECT_FALSE(innerGone.gone) << "a worker leaves the frames to the main thread";
                harness.Step();
                break;
            }
            case Drop::WithTheEnginesQueue:
                // Work posted to the main thread and never run, as at the end of the engine.
                MainThread::Post([held = std::move(*source)] { held.TrySetResult(1); });
                source.reset();
                break;
            case Drop::AfterTheResult:
                source->TrySetResult(7);
                source.reset();
                break;
        }
    }
    EXPECT_TRUE(innerGone.gone);
    EXPECT_TRUE(outerGone.gone);
    EXPECT_TRUE(innerGone.onMainThread);
    EXPECT_EQ(innerWentOn, c.wentOn);
    EXPECT_EQ(outerWentOn, c.wentOn);
    EXPECT_EQ(awaited.IsCanceled(), !c.wentOn);
    EXPECT_EQ(outer.IsCanceled(), !c.wentOn);
    EXPECT_EQ(outer.IsCompletedSuccessfully(), c.wentOn);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AbandonedSource,
    ::testing::Values(AbandonCase{"dropped_here", Drop::Here, false},
                      AbandonCase{"dropped_on_a_worker", Drop::OnAWorker, false},
                      AbandonCase{"dropped_with_the_engines_queue", Drop::WithTheEnginesQueue, false},
                      AbandonCase{"dropped_after_the_result", Drop::AfterTheResult, true}),
    [](const ::testing::TestParamInfo<AbandonCase>& info) { return info.param.name; });

// A copy of the source keeps the task alive: only the last one to go abandons it.
TEST(AbandonedSourceCopies, OnlyTheLastCopyAbandons) {
    engine::testing::Harness harness;
    std::optional<TaskCompletionSource<int>> source(std::in_place);
    TaskCompletionSource<int> copy = *source;
    Task<int> task = source->GetTask();
    source.reset();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(copy.TrySetResult(3));
    EXPECT_EQ(task.Result(), 3);
}
