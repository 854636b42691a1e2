/*
 * Drives coroutine routines through a harness that steps the engine by hand, and checks in which
 * frame each one goes on. A routine runs its first step inside StartRoutine, suspends at a
 * co_await, and is resumed by later steps of the harness until it ends, throws or is stopped. One
 * parameterized test covers the kinds of wait at three time scales; the others cover order,
 * stopping, exceptions and nesting. The last two check the clock that the timed waits and the
 * fixed steps depend on. Routines write their progress into locals of the test, which must
 * therefore outlive them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

// Can be awaited because it offers IsCompleted(). The test sets done after the wait has begun, so
// the wait has to see this very object and not a copy taken at the co_await.
struct FakeTask {
    bool done = false;
    bool IsCompleted() const { return done; }
};

enum class Kind { NextFrame, EndOfFrame, FixedStep, Seconds, Realtime, Condition, OtherRoutine, Task };

struct WaitCase {
    Kind kind;
    float timeScale;
    int expectedFrame;  // frames stepped until the routine has gone on; -1: never within the test's horizon
};

// Builds the test name from the case. The array is indexed by the value of Kind, so both must keep
// the same order. Names have to be unique and free of dots, hence ScaleHalf; a scale other than 0
// or 0.5 is labelled Scale1, and a new one would need its own label.
std::string Name(const ::testing::TestParamInfo<WaitCase>& info) {
    static const char* names[] = {"NextFrame", "EndOfFrame", "FixedStep",    "Seconds",
                                  "Realtime",  "Condition",  "OtherRoutine", "Task"};
    std::string scale = info.param.timeScale == 0.0f   ? "Scale0"
                        : info.param.timeScale == 0.5f ? "ScaleHalf"
                                                       : "Scale1";
    return std::string(names[static_cast<int>(info.param.kind)]) + "_" + scale;
}

class RoutineWaitTest : public ::testing::TestWithParam<WaitCase> {};

Routine Sleeper(float seconds) {
    co_await WaitSeconds{seconds};
}

// Frames are 0.1 s; the fixed step is 0.02 s. Seconds and real seconds wait 0.3 s; the condition and the
// task turn true after the second frame; the other routine waits 0.2 s of game time.
Routine WaitOnce(Kind kind, bool& resumed, bool& flag, FakeTask& task) {
    switch (kind) {
        case Kind::NextFrame:
            co_await NextFrame{};
            break;
        case Kind::EndOfFrame:
            co_await EndOfFrame{};
            break;
        case Kind::FixedStep:
            co_await NextFixedStep{};
            break;
        case Kind::Seconds:
            co_await WaitSeconds{0.3f};
            break;
        case Kind::Realtime:
            co_await WaitRealtime{0.3f};
            break;
        case Kind::Condition:
            co_await WaitUntil{[&flag] { return flag; }};
            break;
        case Kind::OtherRoutine:
            co_await Sleeper(0.2f);
            break;
        case Kind::Task:
            co_await task;
            break;
    }
    // Reached only once the chosen wait is over, so the frame in which this turns true is the
    // frame being measured.
    resumed = true;
}

}  // namespace

TEST_P(RoutineWaitTest, ResumesOnTheExpectedFrame) {
    const WaitCase c = GetParam();
    engine::testing::Harness harness(0.1f);
    harness.runtime().SetFixedDeltaTime(0.02f);
    harness.runtime().SetTimeScale(c.timeScale);
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool resumed = false, flag = false;
    FakeTask task;
    host->StartRoutine(WaitOnce(c.kind, resumed, flag, task));
    EXPECT_FALSE(resumed) << "the first step ends at its wait";
    int frame = 0;
    // The limit of 40 frames, 4 s of real time, ends the loop for waits that do not finish at
    // scale 0; those report -1. The longest finite wait in the table takes 6 frames.
    while (!resumed && frame < 40) {
        harness.Step();
        ++frame;
        // Set after the second step has finished, so the routine can first notice it in the third;
        // that is why Condition and Task expect 3 at every scale.
        if (frame == 2) flag = task.done = true;
    }
    EXPECT_EQ(resumed ? frame : -1, c.expectedFrame);
}

// Expected frames follow from the clock each wait uses. At scale 0.5 a frame brings 0.05 s of game
// time, so 0.3 s takes 6 frames and the nested 0.2 s takes 4, while Realtime stays at 3. At scale
// 0 game time stands still: Seconds, OtherRoutine and FixedStep do not finish, but NextFrame and
// EndOfFrame still take one frame.
INSTANTIATE_TEST_SUITE_P(
    EveryWaitKind, RoutineWaitTest,
    ::testing::Values(
        WaitCase{Kind::NextFrame, 1, 1}, WaitCase{Kind::NextFrame, 0.5f, 1}, WaitCase{Kind::NextFrame, 0, 1},
        WaitCase{Kind::EndOfFrame, 1, 1}, WaitCase{Kind::EndOfFrame, 0.5f, 1},
        WaitCase{Kind::EndOfFrame, 0, 1}, WaitCase{Kind::FixedStep, 1, 1}, WaitCase{Kind::FixedStep, 0.5f, 1},
        WaitCase{Kind::FixedStep, 0, -1}, WaitCase{Kind::Seconds, 1, 3}, WaitCase{Kind::Seconds, 0.5f, 6},
        WaitCase{Kind::Seconds, 0, -1}, WaitCase{Kind::Realtime, 1, 3}, WaitCase{Kind::Realtime, 0.5f, 3},
        WaitCase{Kind::Realtime, 0, 3}, WaitCase{Kind::Condition, 1, 3}, WaitCase{Kind::Condition, 0.5f, 3},
        WaitCase{Kind::Condition, 0, 3}, WaitCase{Kind::OtherRoutine, 1, 2},
        WaitCase{Kind::OtherRoutine, 0.5f, 4}, WaitCase{Kind::OtherRoutine, 0, -1},
        WaitCase{Kind::Task, 1, 3}, WaitCase{Kind::Task, 0.5f, 3}, WaitCase{Kind::Task, 0, 3}),
    Name);

namespace {

// Members are initialised in the order written, so the harness has to stand before host, whose
// object is created in the engine the harness sets up. The host pointer owns nothing.
class RoutineTest : public ::testing::Test {
protected:
    engine::testing::Harness harness{0.1f};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
};

// Counts its own steps and has no end of its own, so it runs until something stops it. The count
// is 1 as soon as it starts and grows by one per frame.
Routine Counting(int& steps) {
    for (;;) {
        ++steps;
        co_await NextFrame{};
    }
}

// The name is taken by value so that the coroutine frame keeps its own copy; a reference to the
// temporary built from "a" would dangle after the first co_await. The log is a reference and must
// outlive the routine.
Routine Recording(std::vector<std::string>& log, std::string name) {
    log.push_back(name + ":1");
    co_await NextFrame{};
    log.push_back(name + ":2");
    co_await NextFrame{};
    log.push_back(name + ":3");
}

}  // namespace

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(steps));
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(h.IsRunning());
    harness.StepFrames(2);
    EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, RoutinesStepInStartOrderAndEnd) {
    std::vector<std::string> log;
    RoutineHandle a = host->StartRoutine(Recording(log, "a"));
    host->StartRoutine(Recording(log, "b"));
    // The start call logs step 1 and the first two frames log steps 2 and 3, so by the third frame
    // both routines have ended by themselves.
    harness.StepFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:2", "b:2", "a:3", "b:3"}));
    EXPECT_FALSE(a.IsRunning());
}

TEST_F(RoutineTest, StopRules) {
    int single = 0, all1 = 0, all2 = 0;
    RoutineHandle h = host->StartRoutine(Counting(single));
    host->StopRoutine(h);
    harness.Step();
    EXPECT_EQ(single, 1);
    EXPECT_FALSE(h.IsRunning());

    host->StartRoutine(Counting(all1));
    host->StartRoutine(Counting(all2));
    host->StopAllRoutines();
    harness.Step();
    // Each routine counted 1 in its start call and nothing after the stop, giving 1 + 1 = 2.
    EXPECT_EQ(all1 + all2, 2);

    // Disabling the script keeps its routines; deactivating or destroying the object stops them.
    int survives = 0;
    host->StartRoutine(Counting(survives));
    host->SetEnabled(false);
    harness.Step();
    EXPECT_EQ(survives, 2);
    host->SetEnabled(true);
    host->gameObject()->SetActive(false);
    harness.Step();
    EXPECT_EQ(survives, 2);
    // The object has to be active again, or the next StartRoutine would be refused.
    host->gameObject()->SetActive(true);

    int destroyed = 0;
    host->StartRoutine(Counting(destroyed));
    Destroy(host->gameObject());
    harness.StepFrames(2);
    EXPECT_EQ(destroyed, 1) << "stopped at the Destroy call";
    // Counts over the whole engine, so it also shows that none of the routines started earlier in
    // this test is left.
    EXPECT_EQ(harness.runtime().routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
    host->gameObject()->SetActive(false);
    LogCapture capture;
    int steps = 0;
    RoutineHandle h = host->StartRoutine(Counting(steps));
    // The refusal shows in an empty handle and one logged error, and the routine's body does not
    // run at all.
    EXPECT_FALSE(h);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
    // Throws on its second step, after a suspension, so the exception comes up while the engine is
    // stepping and not inside the start call.
    auto failing = [](int& steps) -> Routine {
        ++steps;
        co_await NextFrame{};
        throw std::runtime_error("kaboom");
    };
    LogCapture capture;
    int failSteps = 0, other = 0;
    RoutineHandle bad = host->StartRoutine(failing(failSteps));
    host->StartRoutine(Counting(other));
    harness.StepFrames(3);
    EXPECT_FALSE(bad.IsRunning());
    // One step at the start and one in each of three frames: the neighbour missed none of them,
    // including the frame of the throw.
    EXPECT_EQ(other, 4);
    EXPECT_TRUE(capture.Contains("kaboom"));
    EXPECT_TRUE(host->isActiveAndEnabled());
}

TEST_F(RoutineTest, AnExceptionInTheFirstStepIsContainedToo) {
    auto failing = []() -> Routine {
        throw std::runtime_error("at once");
        // Not reached, but needed: this keyword makes the lambda a coroutine. Without it the
        // lambda would be a plain function that throws while StartRoutine's argument is being
        // evaluated.
        co_return;
    };
    LogCapture capture;
    RoutineHandle h = host->StartRoutine(failing());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains("at once"));
}

TEST_F(RoutineTest, NestedRoutineStopsWithItsParentAndAWaiterGoesOnWhenTheOtherEnds) {
    int inner = 0;
    // A coroutine lambda's captures live in the lambda object, not in the coroutine frame. It is
    // kept in a named variable so that they are still there when the routine resumes in later
    // frames.
    auto parent = [&inner]() -> Routine { co_await Counting(inner); };
    RoutineHandle p = host->StartRoutine(parent());
    EXPECT_EQ(inner, 1);
    harness.Step();
    EXPECT_EQ(inner, 2);
    host->StopRoutine(p);
    harness.Step();
    EXPECT_EQ(inner, 2);
    EXPECT_EQ(harness.runtime().routines().ActiveCount(), 0u);

    bool after = false;
    RoutineHandle sleeper = host->StartRoutine(Sleeper(0.25f));
    auto waiter = [&after](RoutineHandle other) -> Routine {
        co_await other;
        after = true;
    };
    host->StartRoutine(waiter(sleeper));
    // The sleeper needs 0.25 s: two frames bring 0.2 s, the third 0.3 s. The waiter must go on in
    // that same third frame, not one later.
    harness.StepFrames(2);
    EXPECT_FALSE(after);
    harness.Step();
    EXPECT_TRUE(after);
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
    int steps = 0;
    RoutineHandle self;
    auto stopper = [&]() -> Routine {
        for (;;) {
            ++steps;
            // The handle is assigned only when StartRoutine returns, after the first step has run,
            // so the earliest step that can use it is the second.
            if (steps == 2) host->StopRoutine(self);
            co_await NextFrame{};
        }
    };
    self = host->StartRoutine(stopper());
    harness.StepFrames(4);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.IsRunning());
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateAndWaitWhileNegates) {
    std::vector<std::string> log;
    struct Late : Behaviour {
        std::vector<std::string>* log;
        void LateUpdate() override { log->push_back("late"); }
    };
    auto* late = GameObject::Create("late")->AddComponent<Late>();
    late->log = &log;
    auto eof = [&log]() -> Routine {
        co_await EndOfFrame{};
        log.push_back("eof");
    };
    harness.Step();
    // Drops what the first frame logged, so that the log holds just the frame in which the routine
    // waits.
    log.clear();
    host->StartRoutine(eof());
    harness.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"late", "eof"}));

    bool busy = true, passed = false;
    auto whileBusy = [&]() -> Routine {
        co_await WaitWhile{[&] { return busy; }};
        passed = true;
    };
    host->StartRoutine(whileBusy());
    harness.Step();
    EXPECT_FALSE(passed);
    busy = false;
    harness.Step();
    EXPECT_TRUE(passed);
}

TEST(TimeTest, ScaledAndUnscaledTime) {
    engine::testing::Harness harness(0.1f);
    harness.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_EQ(Time::frameCount(), 1);
    Time::SetTimeScale(0.5f);
    harness.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Game time adds up the scaled frames, 0.1 + 0.05 = 0.15, while unscaled time adds 0.1 twice.
    EXPECT_NEAR(Time::timeAsDouble(), 0.15, 1e-6);
    EXPECT_NEAR(Time::unscaledTimeAsDouble(), 0.2, 1e-6);
    Time::SetTimeScale(0.0f);
    harness.Step();
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartupAsDouble(), 0.3, 1e-6);
    // A long stall is capped for game time, not for real time.
    Time::SetTimeScale(1.0f);
    harness.Step(2.0f);
    // The 2 s frame counts as a third of a second of game time at scale 1, and in full for the
    // unscaled delta.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 2.0f);
}

TEST(TimeTest, FixedStepsFollowTheAccumulator) {
    engine::testing::Harness harness(0.05f);
    struct Fixed : Behaviour {
        int count = 0;
        float dt = 0;
        // Reads deltaTime inside the fixed step, where it must give the step length of 0.02 and
        // not the frame's 0.05.
        void FixedUpdate() override {
            ++count;
            dt = Time::deltaTime();
        }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    harness.runtime().SetFixedDeltaTime(0.02f);
    harness.StepFrames(4);  // 0.2 s
    // A frame of 0.05 s holds two and a half steps. The half left over must carry into the next
    // frame: dropping it would give 2 steps per frame and 8 in all, not 10.
    EXPECT_EQ(f->count, 10);
    EXPECT_FLOAT_EQ(f->dt, 0.02f);
}
