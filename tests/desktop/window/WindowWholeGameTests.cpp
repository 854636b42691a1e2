#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "standin/Server.h"
#include "standin/State.h"
#include "support/WholeGameRoute.h"

namespace window_test {
namespace {

// The whole-game route in the window, a picture of each main screen kept (under WINDOW_SHOT_DIR when set).
class WindowWholeGameTest : public WindowGameTest, public test_support::WholeGameRoute {
protected:
    void TearDown() override {
        LetThePlayerGo();
        engine::WallClock::Set(nullptr);
        WindowGameTest::TearDown();
    }

    // A new player's first start, the stand-in's clock and the device's driven by the test.
    void LaunchNewPlayer(engine::DateTime at) {
        Launch(true, false, [this, at] {
            ASSERT_NE(launcher->standinServer(), nullptr);
            clock = std::make_shared<engine::ManualWallClock>(at);
            launcher->standinServer()->state().SetClock([c = clock] { return c->UtcNow(); });
            engine::WallClock::Set(clock);
            HireThePlayer(7);
            // Only the frames before each picture are drawn: a software renderer takes tens of milliseconds
            // a frame, and the route runs some 50 000.
            front->SetDrawing(false);
        });
    }

    void Step() override { Frame(1.0f / 60.0f); }
    engine::testing::Harness& Frames() override { return *harness; }
    standin::Server& Standin() override { return *launcher->standinServer(); }
    // A few drawn frames first: the versus and character pictures are render targets of earlier frames.
    void Screen(const std::string& name) override {
        front->SetDrawing(true);
        for (int i = 0; i < 3; ++i) Step();
        Keep(front->ReadFrame(), name + ".png");
        front->SetDrawing(false);
        ++screens;
    }

    std::shared_ptr<engine::ManualWallClock> clock;
    int screens = 0;
};

TEST_F(WindowWholeGameTest, ANewPlayerPlaysTheWholeGameFromTheMenuWithAPictureOfEachScreen) {
    LaunchNewPlayer(engine::DateTime(2025, 2, 26, 12, 1, 0, engine::DateTimeKind::Utc));
    if (HasFatalFailure()) return;
    PlayTheWholeGame();
    EXPECT_GE(screens, 20);
}

}  // namespace
}  // namespace window_test
