/*
 * Checks a countdown label and a frame-rate label by stepping a harness by hand. The countdown
 * tests move two clocks together, the manual UTC clock that target dates are measured against and
 * the harness frame time, so the time left after a given number of frames is known. A test sets a
 * timer, runs frames, then reads the label, the callback count and the refresh coroutine. The
 * frame counter tests need no wall clock: they choose the frame length and compare the label with
 * an average worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Harness.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/WallClock.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Label.h"
#include "frame/coroutines/AnimationCurveHolder.h"
#include "frame/ui/widgets/RefreshTimer.h"
#include "frame/ui/widgets/SimpleFPSCounter.h"

using namespace engine;
using widgettest::BuildScope;
using widgettest::Element;

namespace {

// Frames of 0.25 s; the UTC clock moves with them, as it does in play. BasicPulse swells to 1.2 halfway.
class RefreshTimerTest : public ::testing::Test {
protected:
    // Default member initialisers run before this body, so the clock and the harness already
    // exist. The clock is installed before any widget is built, and the closing step does not
    // advance it, so a test starts on the clock's initial date.
    RefreshTimerTest() {
        WallClock::Set(clock);
        {
            BuildScope scope;
            auto* holder = GameObject::Create("Curves")->AddComponent<AnimationCurveHolder>();
            holder->AnimationCurveTemplates.push_back(
                {CurveTemplates::BasicPulse, AnimationCurve{{0, 1}, {0.5f, 1.2f}, {1, 1}}});
            GameObject* go = Element("Countdown");
            label = go->AddComponent<Label>();
            timer = go->AddComponent<RefreshTimer>();
        }
        harness.Step();
    }
    ~RefreshTimerTest() override { WallClock::Set(nullptr); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the step so that code run in the frame sees the later time.
            // The 0.25 has to match the harness step, or UTC time and frame time drift apart.
            clock->Advance(TimeSpan::FromSeconds(0.25));
            harness.Step();
        }
    }
    DateTime In(double seconds) const { return clock->UtcNow() + TimeSpan::FromSeconds(seconds); }

    std::shared_ptr<ManualWallClock> clock =
        std::make_shared<ManualWallClock>(DateTime(2030, 5, 1, DateTimeKind::Utc));
    engine::testing::Harness harness{0.25f};
    Label* label = nullptr;
    RefreshTimer* timer = nullptr;
};

TEST_F(RefreshTimerTest, PulsesInTheLastTenSecondsAndEndsOnTheDefaultTextWithOneCallback) {
    int finished = 0;
    timer->SetTimer(
        "Ends in {0}", In(11.5), [&] { ++finished; }, "Ended");
    Frames(1);  // the first refresh, at the end of the frame: 11.25 s left
    EXPECT_EQ(label->text(), "Ends in 11s");
    Frames(2);
    EXPECT_EQ(label->transform()->localScale(), Vector3::One()) << "no pulse at 11 s";
    Frames(2);  // a second after the first refresh: 10.25 s left
    EXPECT_EQ(label->text(), "Ends in 10s");
    EXPECT_NEAR(label->transform()->localScale().x, 1.2f, 1e-4f) << "pulsing at 10 s, a quarter second in";
    Frames(1);
    EXPECT_EQ(label->transform()->localScale(), Vector3(1, 1, 0)) << "one pulse of half a second";
    // This brings the total to 46 frames, and 46 × 0.25 = 11.5 s is exactly the target date.
    Frames(40);
    EXPECT_EQ(label->text(), "Ended");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(timer->refreshCoroutine);
    Frames(8);
    EXPECT_EQ(finished, 1);
}

TEST_F(RefreshTimerTest, ANewTimerReplacesTheRunningOneAndTheTicksFormKeepsTheCallback) {
    int first = 0;
    timer->SetTimer(
        "{0}", In(100), [&] { ++first; }, "done");
    Frames(1);
    EXPECT_EQ(label->text(), "01m 39s");
    // The target is counted from the clock as it stands now, one frame into the test. A frame
    // later 1.75 s are left, shown as 01s because the fraction is cut off.
    timer->SetTimer("{0}", In(2).Ticks(), "done");
    Frames(1);
    EXPECT_EQ(label->text(), "01s");
    Frames(8);
    EXPECT_EQ(label->text(), "done");
    EXPECT_EQ(first, 1) << "the callback of the earlier call, once";
}

TEST_F(RefreshTimerTest, ACallbackMaySetTheNextCountdown) {
    int rounds = 0;
    std::function<void()> again = [&] {
        if (++rounds < 2) timer->SetTimer("{0}", In(3), again, "over");
    };
    timer->SetTimer("{0}", In(1), again, "over");
    // Two frames take 0.5 s off a 1 s countdown, yet the callback has run: less than a whole
    // second counts as finished. The first frame ends it with 0.75 s left and the callback sets 3
    // s, so the second frame shows 2.75 s as 02s.
    Frames(2);
    EXPECT_EQ(rounds, 1);
    ASSERT_TRUE(timer->refreshCoroutine.IsRunning()) << "the countdown set from the callback runs";
    EXPECT_EQ(label->text(), "02s");
    Frames(12);
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(label->text(), "over");
}

TEST_F(RefreshTimerTest, StopKeepsTheTextAndBadTicksChangeNothing) {
    LogCapture log;
    timer->SetTimer("{0}", In(30), nullptr, "done");
    Frames(1);
    timer->StopTimer();
    Frames(8);
    EXPECT_EQ(label->text(), "29s");
    timer->SetTimer("{0}", In(30), nullptr, "done");
    // The call before this one puts a countdown in place again, so the check on the coroutine
    // shows that the rejected ticks left it running.
    timer->SetTimer("{0}", -5, "done");
    EXPECT_TRUE(log.Contains("outside the calendar"));
    EXPECT_TRUE(timer->refreshCoroutine.IsRunning());
}

TEST_F(RefreshTimerTest, AnExpiredDateShowsTheDefaultTextAtTheEndOfTheFrame) {
    int finished = 0;
    timer->SetTimer(
        "{0}", In(-5), [&] { ++finished; }, "Expired");
    EXPECT_EQ(finished, 0);
    Frames(1);
    EXPECT_EQ(label->text(), "Expired");
    EXPECT_EQ(finished, 1);
}

// ------------------------------------------------------------------------------------------------ frame
// counter

TEST(SimpleFPSCounterTest, AtSixtyFramesASecondShowsTwoFourAndSixtyFromTheThirtiethFrame) {
    engine::testing::Harness harness(1.0f / 60.0f);
    Label* label;
    GameObject* shown;
    SimpleFPSCounter* counter;
    {
        BuildScope scope;
        GameObject* go = Element("Fps");
        shown = Element("Box", go->transform());
        label = Element("Text", shown->transform())->AddComponent<Label>();
        counter = go->AddComponent<SimpleFPSCounter>();
        counter->container = shown;
        counter->label = label;
        counter->showFPS = true;
    }
    EXPECT_TRUE(shown->activeSelf());
    harness.Step();
    // The sum is divided by the full ring of 30 from the start, unfilled slots counting as 0: 60 /
    // 30 = 2, then 120 / 30 = 4, and after 29 frames 1740 / 30 = 58.
    EXPECT_EQ(label->text(), "2");
    harness.Step();
    EXPECT_EQ(label->text(), "4");
    harness.StepFrames(27);
    EXPECT_EQ(label->text(), "58");
    harness.Step();
    EXPECT_EQ(label->text(), "60");
    harness.StepFrames(15, 1.0f / 30.0f);  // half the ring now holds 30
    // (15 × 60 + 15 × 30) / 30 = 45.
    EXPECT_EQ(label->text(), "45");
    counter->Toggle();
    EXPECT_FALSE(shown->activeSelf());
    harness.StepFrames(30, 1.0f / 30.0f);
    EXPECT_EQ(label->text(), "45") << "hidden, it measures nothing";
    counter->Toggle();
    harness.Step(1.0f / 30.0f);
    // 14 slots of 60 and 16 of 30 add up to 1320, and 1320 / 30 = 44.
    EXPECT_EQ(label->text(), "44") << "the ring was kept: one more 60 replaced by 30";
}

TEST(SimpleFPSCounterTest, HiddenAtStartAndAveragingOverAtLeastOneFrame) {
    engine::testing::Harness harness(0.1f);
    // Opened before the scope because the correction is logged by the time the scope closes, ahead
    // of the first step.
    LogCapture log;
    Label* label;
    GameObject* shown;
    SimpleFPSCounter* counter;
    {
        BuildScope scope;
        GameObject* go = Element("Fps");
        shown = Element("Box", go->transform());
        label = Element("Text", shown->transform())->AddComponent<Label>();
        counter = go->AddComponent<SimpleFPSCounter>();
        counter->container = shown;
        counter->label = label;
        counter->averageFromAmount = 0;
    }
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_EQ(counter->averageFromAmount, 1);
    EXPECT_TRUE(log.Contains("averageFromAmount 0 is below 1"));
    counter->Toggle();
    harness.Step();
    EXPECT_EQ(label->text(), "10");
}

}  // namespace
