/*
 * Raises pause, resume and low-memory events on the engine's device and checks how the interrupt
 * manager and the low-memory handler answer. A test moves the fixture's manual UTC clock between a
 * pause and a resume, and the resume ends either in a reboot request or in a resume event with the
 * seconds away. Both come back through GlobalCallbacks listeners that fill the fixture's counters,
 * so results can be read right after the call without stepping a frame.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/text/TimeSpan.h"
#include "engine/text/WallClock.h"
#include "frame/boot/BootTestSupport.h"
#include "frame/boot/InterruptManager.h"
#include "frame/boot/LowMemoryHandler.h"
#include "frame/spine/GlobalCallbacks.h"

namespace boot_test {
namespace {

class BackgroundTest : public BootWorld {
protected:
    void SetUp() override {
        engine::Device::ResetForTesting();
        engine::WallClock::Set(wallClock);
        harness.LoadScene("Start");
        interrupts = Make<InterruptManager>("InterruptManager");
        // No reboot manager is made here, so a request is only counted and no scene reloads. Both
        // listeners capture this fixture, and the base destructor drops them with UnregisterAll.
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++reboots; }));
        GlobalCallbacks::OnAppResumedFromBackground.Register(GenericVoidDelegate<float>::Callback::Keyed(
            this, [this](float seconds) { resumes.push_back(seconds); }));
    }
    void TearDown() override {
        engine::Device::ResetForTesting();
        engine::WallClock::Set(nullptr);
    }

    // Away for that long on the UTC clock, with no frame in between.
    void Away(double seconds) {
        engine::Device::RaisePause(true);
        wallClock->Advance(engine::TimeSpan::FromSeconds(seconds));
        engine::Device::RaisePause(false);
    }

    std::shared_ptr<engine::ManualWallClock> wallClock = std::make_shared<engine::ManualWallClock>();

    // Owned by its game object, so it dangles once a test destroys that object.
    InterruptManager* interrupts = nullptr;
    int reboots = 0;
    std::vector<float> resumes;
};

// The limit is inclusive: 300.0 s reboots while 299.9 s raises the resume. A case expects one
// outcome or the other, never both.
TEST_F(BackgroundTest, FiveMinutesAwayRebootAndLessRaisesTheResumeWithTheSeconds) {
    struct Case {
        double seconds;
        int reboots;
        std::optional<float> resumed;
    };
    const std::vector<Case> cases{
        {300.0, 1, std::nullopt},
        {299.9, 0, 299.9f},
        {3600.0, 1, std::nullopt},
        {0.5, 0, 0.5f},
    };
    for (const Case& c : cases) {
        reboots = 0;
        resumes.clear();
        Step();
        Away(c.seconds);
        EXPECT_EQ(reboots, c.reboots) << c.seconds;
        if (c.resumed) {
            ASSERT_EQ(resumes.size(), 1u) << c.seconds;
            // The seconds arrive as a float, whose spacing near 300 is about 0.00003, so 0.001
            // absorbs the rounding.
            EXPECT_NEAR(resumes.front(), *c.resumed, 1e-3f) << c.seconds;
        } else {
            EXPECT_TRUE(resumes.empty()) << c.seconds;
        }
        EXPECT_FALSE(interrupts->sendToBackground()) << "the stored time is cleared on resume";
    }
}

// The device sleeping while the game is away stops the engine's frame clock but not UTC: what counts is
// the calendar time away.
TEST_F(BackgroundTest, TimeAwayIsMeasuredInUtcNotOnTheFrameClock) {
    engine::Device::RaisePause(true);
    // 1000 s is well past the 300 s limit, so a manager reading the frame clock would reboot here.
    harness.clock().Advance(1000.0);
    engine::Device::RaisePause(false);
    EXPECT_EQ(reboots, 0) << "no calendar time passed";
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes.front(), 0.0f);

    resumes.clear();
    engine::Device::RaisePause(true);
    wallClock->Advance(engine::TimeSpan::FromSeconds(301.0));
    engine::Device::RaisePause(false);
    EXPECT_EQ(reboots, 1) << "the frame clock stood still, the calendar did not";
    EXPECT_TRUE(resumes.empty());
}

// A clock moved backwards while away says nothing about how long the game was gone, and every countdown
// read from it is off: the game restarts and syncs its time again.
TEST_F(BackgroundTest, AClockThatWentBackwardsWhileAwayRestarts) {
    engine::Device::RaisePause(true);
    // Compared only with the upper limit, -30 s would pass for a short absence.
    wallClock->Advance(engine::TimeSpan::FromSeconds(-30.0));
    engine::Device::RaisePause(false);
    EXPECT_EQ(reboots, 1);
    EXPECT_TRUE(resumes.empty()) << "no negative seconds reach the listeners";
}

TEST_F(BackgroundTest, AResumeWithoutAPauseDoesNothing) {
    engine::Device::RaisePause(false);
    // If the first resume had stored a time, these 400 s would turn the second one into a reboot.
    wallClock->Advance(engine::TimeSpan::FromSeconds(400.0));
    engine::Device::RaisePause(false);
    interrupts->CheckTimeInBackground();
    EXPECT_EQ(reboots, 0);
    EXPECT_TRUE(resumes.empty());
}

TEST_F(BackgroundTest, AGoneManagerNoLongerListens) {
    engine::DestroyImmediate(interrupts->gameObject());
    Away(500.0);
    EXPECT_EQ(reboots, 0);
}

TEST_F(BackgroundTest, TheLowMemoryHandlerListensWhileItLives) {
    engine::LogCapture log;
    LowMemoryHandler* handler = Make<LowMemoryHandler>("LowMemoryHandler");
    engine::Device::RaiseLowMemory();
    EXPECT_TRUE(log.Contains("Low memory"));
    // The capture still holds the first message, so a leftover listener would show only as a
    // higher count.
    const int warnings = log.Count(engine::LogLevel::Warning);
    engine::DestroyImmediate(handler->gameObject());
    engine::Device::RaiseLowMemory();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings) << "no listener is left behind";
}

}  // namespace
}  // namespace boot_test
