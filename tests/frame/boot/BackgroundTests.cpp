#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "frame/GlobalCallbacks.h"
#include "frame/InterruptManager.h"
#include "frame/LowMemoryHandler.h"
#include "frame/boot/BootTestSupport.h"

namespace boot_test {
namespace {

class BackgroundTest : public BootWorld {
protected:
    void SetUp() override {
        engine::Device::ResetForTesting();
        harness.LoadScene("Start");
        interrupts = Make<InterruptManager>("InterruptManager");
        GlobalCallbacks::OnRebootGame.Register(EmptyVoidDelegate::Callback::Keyed(this, [this] { ++reboots; }));
        GlobalCallbacks::OnAppResumedFromBackground.Register(
            GenericVoidDelegate<float>::Callback::Keyed(this, [this](float seconds) { resumes.push_back(seconds); }));
    }
    void TearDown() override { engine::Device::ResetForTesting(); }

    // Away for that long on the engine's real clock, with no frame in between.
    void Away(double seconds) {
        engine::Device::RaisePause(true);
        harness.clock().Advance(seconds);
        engine::Device::RaisePause(false);
    }

    InterruptManager* interrupts = nullptr;
    int reboots = 0;
    std::vector<float> resumes;
};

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
            EXPECT_NEAR(resumes.front(), *c.resumed, 1e-3f) << c.seconds;
        } else {
            EXPECT_TRUE(resumes.empty()) << c.seconds;
        }
        EXPECT_FALSE(interrupts->sendToBackground()) << "the stored time is cleared on resume";
    }
}

TEST_F(BackgroundTest, AResumeWithoutAPauseDoesNothing) {
    engine::Device::RaisePause(false);
    harness.clock().Advance(400.0);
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
    const int warnings = log.Count(engine::LogLevel::Warning);
    engine::DestroyImmediate(handler->gameObject());
    engine::Device::RaiseLowMemory();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), warnings) << "no listener is left behind";
}

}  // namespace
}  // namespace boot_test
