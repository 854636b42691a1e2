#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Time.h"
#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "support/MenuTestSupport.h"
#include "support/WholeGameRoute.h"

namespace whole_game_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;

// The route headless, on the menu tests' boot against the in-process stand-in with a new player.
class WholeGameRun : public menu_test::MenuE2E, public test_support::WholeGameRoute {
public:
    void SetUp() override {
        returningPlayers = false;
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
    void TearDown() override {
        LetThePlayerGo();
        engine::WallClock::Set(nullptr);
        MenuE2E::TearDown();
    }

    void Step() override { Run(); }
    engine::testing::Harness& Frames() override { return harness; }
    standin::Server& Standin() override { return *server; }
};

TEST_F(WholeGameRun, ANewPlayerPlaysTheWholeGameFromTheMenu) {
    // A Wednesday noon: the week's cup is in its first round, the daily challenges and missions run.
    DriveClock(DateTime(2025, 2, 26, 12, 1, 0, DateTimeKind::Utc));
    scenes::SetMenuSceneName(scenes::kMenuScene);
    HireThePlayer(7);
    const auto wallStart = std::chrono::steady_clock::now();
    const int frameStart = engine::Time::frameCount();
    Launch();
    PlayTheWholeGame();

    const int frames = engine::Time::frameCount() - frameStart;
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    std::printf("[whole game] %d frames, %lld ms wall time, %d league matches\n", frames,
                static_cast<long long>(wall.count()), leagueMatches);
}

}  // namespace
}  // namespace whole_game_test
