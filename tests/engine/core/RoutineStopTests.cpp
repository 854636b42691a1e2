#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

class Host : public Behaviour {};

// Counts the copies made of it and the copies gone: a frame that is not destroyed, or destroyed twice,
// shows as a difference.
struct Tally {
    int made = 0;
    int gone = 0;
};

class Counted {
public:
    explicit Counted(Tally& tally) : tally_(&tally) { ++tally_->made; }
    Counted(const Counted& other) : tally_(other.tally_) { ++tally_->made; }
    Counted& operator=(const Counted&) = delete;
    ~Counted() { ++tally_->gone; }

private:
    Tally* tally_;
};

enum class Wait { NextFrame, EndOfFrame, FixedStep, Seconds, Realtime, Until, While, Nested, Other, Polled };
enum class StopBy { Handle, Itself, AllOfTheOwner, OwnerDestroyed, EngineGoes };

struct Polled {
    bool IsCompleted() const { return false; }
};

Routine Forever(Tally& tally) {
    const Counted held(tally);
    for (;;) co_await NextFrame{};
}

// Holds a counted local and a counted capture in its wait, then waits for ever on the given kind. It stops
// itself from inside on its second step when asked to.
Routine Suspended(Wait wait, Tally& tally, bool& ranOn, RoutineHandle& self, bool stopItself,
                  RoutineHandle other) {
    const Counted held(tally);
    co_await NextFrame{};
    if (stopItself) RoutineScheduler::Current()->Stop(self.Id());
    const Counted kept(held);
    // A named wait: a capture with a destructor written inside the co_await expression is destroyed twice
    // by GCC 12.
    const WaitUntil until{[kept] { return false; }};
    const WaitWhile whileTrue{[kept] { return true; }};
    Polled polled;
    for (;;) {
        switch (wait) {
            case Wait::NextFrame:
                co_await NextFrame{};
                break;
            case Wait::EndOfFrame:
                co_await EndOfFrame{};
                break;
            case Wait::FixedStep:
                co_await NextFixedStep{};
                break;
            case Wait::Seconds:
                co_await WaitSeconds{1000.0f};
                break;
            case Wait::Realtime:
                co_await WaitRealtime{1000.0f};
                break;
            case Wait::Until:
                co_await until;
                break;
            case Wait::While:
                co_await whileTrue;
                break;
            case Wait::Nested:
                co_await Forever(tally);
                break;
            case Wait::Other:
                co_await other;
                break;
            case Wait::Polled:
                co_await polled;
                break;
        }
        // The other waits last longer than the test: getting here means the frame ran after its stop.
        if (wait != Wait::NextFrame && wait != Wait::EndOfFrame && wait != Wait::FixedStep) ranOn = true;
    }
}

struct StopCase {
    const char* name;
    Wait wait;
    StopBy by;
};

class RoutineStop : public ::testing::TestWithParam<StopCase> {};

}  // namespace

// Whatever a routine waits on and however it is stopped, its frame (and a nested step's frame) is
// destroyed exactly once, and it never runs on.
TEST_P(RoutineStop, DestroysTheSuspendedFrameOnce) {
    const StopCase& c = GetParam();
    Tally tally;
    bool ranOn = false;
    RoutineHandle self;
    {
        engine::testing::Harness harness(0.1f);
        harness.runtime().SetFixedDeltaTime(0.02f);
        auto* host = GameObject::Create("host")->AddComponent<Host>();
        auto* keeper = GameObject::Create("keeper")->AddComponent<Host>();
        RoutineHandle other = keeper->StartRoutine(Forever(tally));
        self = host->StartRoutine(Suspended(c.wait, tally, ranOn, self, c.by == StopBy::Itself, other));
        harness.StepFrames(3);
        ASSERT_EQ(self.IsRunning(), c.by != StopBy::Itself);
        switch (c.by) {
            case StopBy::Handle:
                host->StopRoutine(self);
                break;
            case StopBy::AllOfTheOwner:
                host->StopAllRoutines();
                break;
            case StopBy::OwnerDestroyed:
                Destroy(host->gameObject());
                break;
            case StopBy::Itself:
            case StopBy::EngineGoes:
                break;
        }
        if (c.by != StopBy::EngineGoes) {
            harness.StepFrames(3);
            EXPECT_FALSE(self.IsRunning());
            keeper->StopAllRoutines();
            EXPECT_EQ(harness.runtime().routines().ActiveCount(), 0u);
            EXPECT_EQ(tally.made, tally.gone) << "a frame was left behind";
        }
    }
    EXPECT_FALSE(ranOn);
    EXPECT_GT(tally.made, 0);
    EXPECT_EQ(tally.made, tally.gone) << "a frame was left behind or destroyed twice";
}

namespace {

std::vector<StopCase> StopCases() {
    static const std::pair<Wait, const char*> waits[] = {
        {Wait::NextFrame, "next_frame"}, {Wait::EndOfFrame, "end_of_frame"}, {Wait::FixedStep, "fixed_step"},
        {Wait::Seconds, "seconds"},      {Wait::Realtime, "realtime"},       {Wait::Until, "until"},
        {Wait::While, "while"},          {Wait::Nested, "nested"},           {Wait::Other, "other_routine"},
        {Wait::Polled, "polled"}};
    static const std::pair<StopBy, const char*> ways[] = {{StopBy::Handle, "by_handle"},
                                                          {StopBy::Itself, "by_itself"},
                                                          {StopBy::AllOfTheOwner, "all_of_the_owner"},
                                                          {StopBy::OwnerDestroyed, "owner_destroyed"},
                                                          {StopBy::EngineGoes, "engine_goes"}};
    static std::vector<std::string> names;
    std::vector<StopCase> cases;
    names.reserve(std::size(waits) * std::size(ways));
    for (const auto& [wait, waitName] : waits)
        for (const auto& [by, byName] : ways) {
            names.push_back(std::string(waitName) + "_" + byName);
            cases.push_back({names.back().c_str(), wait, by});
        }
    return cases;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(EveryWaitAndStop, RoutineStop, ::testing::ValuesIn(StopCases()),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

namespace {

Routine WaitsForTheOther(RoutineHandle other, bool& wentOn) {
    co_await other;
    wentOn = true;
}

struct TeardownCase {
    const char* name;
    bool engineGoes;  // the awaited routine's owner goes with the engine, not on its own
    bool wentOn;
};

class RoutineWaiterOnStop : public ::testing::TestWithParam<TeardownCase> {};

}  // namespace

// A routine waiting for another one goes on when that one is stopped, but not while the engine tears its
// objects down: what the waiter works on may be gone by then.
TEST_P(RoutineWaiterOnStop, GoesOnOnlyWhileTheEngineRuns) {
    const TeardownCase& c = GetParam();
    bool wentOn = false;
    Tally tally;
    {
        engine::testing::Harness harness(0.1f);
        auto* first = GameObject::Create("first")->AddComponent<Host>();
        auto* waiter = GameObject::Create("waiter")->AddComponent<Host>();
        RoutineHandle other = first->StartRoutine(Forever(tally));
        waiter->StartRoutine(WaitsForTheOther(other, wentOn));
        harness.Step();
        EXPECT_FALSE(wentOn);
        if (!c.engineGoes) Destroy(first->gameObject());
        EXPECT_EQ(wentOn, c.wentOn) << "in play, the waiter goes on in the frame of the stop";
    }
    EXPECT_EQ(wentOn, c.wentOn);
    EXPECT_EQ(tally.made, tally.gone);
}

INSTANTIATE_TEST_SUITE_P(Moments, RoutineWaiterOnStop,
                         ::testing::Values(TeardownCase{"stopped_in_play", false, true},
                                           TeardownCase{"engine_goes", true, false}),
                         [](const ::testing::TestParamInfo<TeardownCase>& info) { return info.param.name; });
