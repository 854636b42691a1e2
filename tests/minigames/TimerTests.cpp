/*
 * Runs the round timer on a stepped clock and checks when it times out, what holds or stops it,
 * and how long it blocks input. TimerFixture builds the level, the panels and the timer, and
 * records updates and time-outs through callbacks. A test starts the countdown by raising
 * OnStartTurnMinigame, then raises pause, resume or shot events between steps. A full run takes
 * the round time plus half a second of grace.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MinigameTestSupport.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/UIInputBlocker.h"
#include "minigames/KickTimerMinigame.h"
#include "minigames/MinigameTargetsLevel.h"
#include "minigames/ui/MinigameTargetsUIContainer.h"
#include "scenes/kit/SceneBuildHelpers.h"

using namespace minigame_test;

namespace {

// The round timer with a targets level of the given round time, a panel container with its input blocker,
// and a record of the updates and time-outs; frames of 0.05 s.
struct TimerFixture {
    explicit TimerFixture(float roundDuration = 5.0f) {
        test_support::BuildScope scope;
        level = engine::GameObject::Create("Level")->AddComponent<MinigameTargetsLevel>();
        level->roundDurationInSeconds = roundDuration;
        engine::GameObject* canvas = scenes::build::ScreenCanvas("UI");
        auto* panels = canvas->AddComponent<MinigameTargetsUIContainer>();
        blocker = scenes::build::InputBlocker(canvas->transform(),
                                              canvas->GetComponent<engine::GraphicRaycaster>());
        // The timer is handed neither the level nor this blocker, yet the tests expect it to use
        // both, so they must exist in the scene before a turn starts.
        panels->inputBlocker = blocker;
        timer = engine::GameObject::Create("Timer")->AddComponent<KickTimerMinigame>();
        GameplayCallbacks::OnKickTimerMinigameUpdated.Register(
            DelegateCallback<float>::Keyed(this, [this](float left) { updates.push_back(left); }));
        GameplayCallbacks::OnKickTimeout.Register(DelegateCallback<>::Keyed(this, [this] { ++timeouts; }));
    }
    // The callbacks write to this object's members, so they are removed before those members are
    // destroyed. The keys match the ones used in the constructor.
    ~TimerFixture() {
        GameplayCallbacks::OnKickTimerMinigameUpdated.Unregister(
            DelegateCallback<float>::Keyed(this, [](float) {}));
        GameplayCallbacks::OnKickTimeout.Unregister(DelegateCallback<>::Keyed(this, [] {}));
    }
    // The callbacks are bound to one object's address; a copy would never receive an update or a
    // time-out.
    TimerFixture(const TimerFixture&) = delete;
    TimerFixture& operator=(const TimerFixture&) = delete;

    // Steps until the time-out, at most `seconds`; the time it took.
    double RunToTimeout(double seconds = 20.0) {
        // Returns 0 at once if a time-out was already counted, and about `seconds` if none comes,
        // so a timer that never fires fails the caller's check on the time.
        double elapsed = 0.0;
        while (timeouts == 0 && elapsed < seconds) {
            harness.Step();
            // Must equal the harness step, or the returned time no longer matches the simulated
            // one.
            elapsed += 0.05;
        }
        return elapsed;
    }

    engine::testing::Harness harness{0.05f};
    MinigameTargetsLevel* level = nullptr;
    UIInputBlocker* blocker = nullptr;
    KickTimerMinigame* timer = nullptr;
    std::vector<float> updates;
    int timeouts = 0;
};

struct TimeoutCase {
    const char* name;
    float roundDuration;
    double expectedSeconds;  // from the round's start to the time-out, within a frame
};

class TimerTimeout : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(TimerTimeout, AfterTheGraceAndTheRoundTime) {
    TimerFixture scene(GetParam().roundDuration);
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    const double took = scene.RunToTimeout();
    EXPECT_EQ(scene.timeouts, 1);
    // The tolerance is two frames of 0.05 s and a little for rounding.
    EXPECT_NEAR(took, GetParam().expectedSeconds, 0.11);
    ASSERT_FALSE(scene.updates.empty());
    EXPECT_FLOAT_EQ(scene.updates.back(), 0.0f) << "the last update reports 0";
    // Compared with the timer's own duration, not the level's: for a level of 0.2 s the first
    // update reports 5.
    EXPECT_NEAR(scene.updates.front(), scene.timer->roundDuration, 1e-5f);
    EXPECT_FALSE(scene.timer->IsRunning());
}

// Each expected time is the round time used plus 0.5 s of grace: 3.0 gives 3.5, and 0.2 is
// replaced by 5, which gives 5.5.
INSTANTIATE_TEST_SUITE_P(Cases, TimerTimeout,
                         ::testing::Values(TimeoutCase{"TheDefaults", 5.0f, 5.5},
                                           TimeoutCase{"ThreeSeconds", 3.0f, 3.5},
                                           // Below a second is a fault of the level: the usual five.
                                           TimeoutCase{"BelowASecondFallsBackToFive", 0.2f, 5.5},
                                           TimeoutCase{"ZeroFallsBackToFive", 0.0f, 5.5}),
                         [](const ::testing::TestParamInfo<TimeoutCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(KickTimer, PausingHoldsTheCountdown) {
    TimerFixture scene;
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    scene.harness.StepSeconds(2.0);
    GlobalCallbacks::OnGamePaused.NotifyAction();
    // Lets the pause settle before the values are noted.
    scene.harness.StepFrames(2);
    const std::size_t updatesAtPause = scene.updates.size();
    const float left = scene.timer->remainingTime;
    // Longer than a whole round of 5.5 s, so a countdown that kept running would have timed out
    // here.
    scene.harness.StepSeconds(10.0);
    EXPECT_EQ(scene.updates.size(), updatesAtPause) << "no updates while paused";
    EXPECT_NEAR(scene.timer->remainingTime, left, 0.051f) << "no time lost while paused";
    EXPECT_EQ(scene.timeouts, 0);
    GlobalCallbacks::OnGameResumed.NotifyAction();
    const double took = scene.RunToTimeout();
    // After the resume only the noted time is left, about 3.5 s, with no new grace. The tolerance
    // is three frames.
    EXPECT_NEAR(took, left, 0.16);
}

TEST(KickTimer, TimeInTheBackgroundCountsAgainstTheRound) {
    TimerFixture scene;
    GlobalCallbacks::OnAppResumedFromBackground.NotifyAction(3.0f);  // no countdown yet: nothing
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    scene.harness.StepSeconds(1.0);
    // One second in, half of it grace, leaves about 4.5 s. Taking 3 s off leaves about 1.5 s until
    // the time-out.
    const float before = scene.timer->remainingTime;
    GlobalCallbacks::OnAppResumedFromBackground.NotifyAction(3.0f);
    // No frame passes between the event and this check, so the time is taken off within the call.
    EXPECT_NEAR(scene.timer->remainingTime, before - 3.0f, 1e-4f);
    const double took = scene.RunToTimeout();
    EXPECT_NEAR(took, before - 3.0f, 0.11);
}

TEST(KickTimer, AShotStopsTheCountdown) {
    TimerFixture scene;
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    scene.harness.StepSeconds(2.0);
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(nullptr);
    EXPECT_FALSE(scene.timer->IsRunning());
    // Outlasts the full round, so a countdown that was merely held for a while would show up as a
    // time-out.
    scene.harness.StepSeconds(10.0);
    EXPECT_EQ(scene.timeouts, 0);
}

TEST(KickTimer, NoCountdownOnceTheGameIsFinished) {
    TimerFixture scene;
    auto model = ModelFor(Mode::Targets, 1, -1);
    model->currentShotCount = 1;
    {
        test_support::BuildScope scope;
        // The instance must exist before the model can be put on it. The timer gets no model
        // directly, so this is how it learns that the game is over.
        engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    }
    Initialiser::instance()->gameModeData = model;
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    EXPECT_FALSE(scene.timer->IsRunning());
    // Also rules out a start that is only delayed by the grace.
    scene.harness.StepSeconds(10.0);
    EXPECT_EQ(scene.timeouts, 0);
}

TEST(KickTimer, TheTimeOutBlocksInputForATenthOfASecond) {
    TimerFixture scene;
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    scene.RunToTimeout();
    EXPECT_TRUE(scene.timer->IsBlockingInput());
    // Blocks are counted per source, and the timer itself is the source.
    EXPECT_EQ(scene.blocker->GetBlockCount(scene.timer), 1);
    // Three frames are 0.15 s, past the 0.1 s block; two would end right on its edge.
    scene.harness.StepFrames(3);
    EXPECT_FALSE(scene.timer->IsBlockingInput());
    EXPECT_EQ(scene.blocker->GetBlockCount(scene.timer), 0);
}

// A block left behind by a timer that is gone would lock the input for good, so both ways of
// losing the timer are tried while its block is held. The first fixture sits in its own scope, so
// its harness and callbacks are gone before the second is built.
TEST(KickTimer, TheBlockIsReleasedWhenTheTimerGoesFirst) {
    {
        TimerFixture scene;
        GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
        scene.RunToTimeout();
        ASSERT_EQ(scene.blocker->GetBlockCount(scene.timer), 1);
        // The count has to drop within this call, while the overall blocked state is read two
        // frames later.
        scene.timer->SetEnabled(false);
        EXPECT_EQ(scene.blocker->GetBlockCount(scene.timer), 0) << "disabled";
        scene.harness.StepFrames(2);
        EXPECT_FALSE(scene.blocker->IsBlocked());
    }
    TimerFixture scene;
    GameplayCallbacks::OnStartTurnMinigame.NotifyAction();
    scene.RunToTimeout();
    ASSERT_EQ(scene.blocker->GetBlockCount(scene.timer), 1);
    engine::DestroyImmediate(scene.timer->gameObject());
    // The timer pointer is dangling by now, so the sources are counted as a whole instead of
    // asking for the timer's own.
    EXPECT_EQ(scene.blocker->BlockingSourceCount(), 0) << "destroyed";
    scene.harness.StepFrames(2);
    EXPECT_FALSE(scene.blocker->IsBlocked());
}

}  // namespace
