/*
 * Checks calculations of the in-game panel and the reader of the game scene's data without
 * building a scene. The panel's two functions are static, so each test passes plain numbers in and
 * compares the result with its row. The reader's test parses a small document and looks either for
 * success or for a telling fragment of the error, and a last test reads the data the game ships
 * with.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "match/ui/InGameUIPanel.h"
#include "scenes/match/GameScene.h"

namespace {

using Playstyle = Online::Server::Models::CharacterPlaystyleProfile;

// The simulated save skill on the local player's shots: a range by his career points, the opponent's
// recorded values above 100 points, always inside [0, 1] and in order whatever the server sent.
struct RangeCase {
    const char* name;
    std::int64_t careerPoints;
    // Without a value the function gets a null playstyle. A pair of zeros is a different case: a
    // playstyle that exists but has nothing recorded.
    std::optional<std::pair<std::int32_t, std::int32_t>> recorded;  // playstyle min, max (x 10000)
    float low;
    float high;
};

class SimulatedSkillRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SimulatedSkillRange, ByCareerPointsAndPlaystyle) {
    const RangeCase& c = GetParam();
    // Filled in only when the row has records; otherwise it stays unused and nullptr is passed
    // below.
    Playstyle playstyle;
    if (c.recorded) {
        playstyle.ponderatedAverageGoalkeeperMinigameMinValue = c.recorded->first;
        playstyle.ponderatedAverageGoalkeeperMinigameMaxValue = c.recorded->second;
    }
    const auto [low, high] =
        InGameUIPanel::SimulatedSkillRange(c.careerPoints, c.recorded ? &playstyle : nullptr);
    EXPECT_FLOAT_EQ(low, c.low);
    EXPECT_FLOAT_EQ(high, c.high);
}

// The bands end at 40, 60 and 100, with a range of its own for exactly 0; negative points fall in
// the band up to 40. Above 100, a recorded 7000 becomes 0.7. A side that is zero or negative falls
// back to 0.65 or 0.99, so {-3000, 8000} gives 0.65 to 0.8. Values above one are cut to 1, and a
// reversed pair is put in order.
INSTANTIATE_TEST_SUITE_P(
    Points, SimulatedSkillRange,
    ::testing::Values(RangeCase{"new_player", 0, std::nullopt, 0.1f, 0.4f},
                      RangeCase{"negative_points", -5, std::nullopt, 0.3f, 0.6f},
                      RangeCase{"forty", 40, std::nullopt, 0.3f, 0.6f},
                      RangeCase{"forty_one", 41, std::nullopt, 0.3f, 0.75f},
                      RangeCase{"sixty", 60, std::nullopt, 0.3f, 0.75f},
                      RangeCase{"sixty_one", 61, std::nullopt, 0.45f, 0.9f},
                      RangeCase{"hundred", 100, std::nullopt, 0.45f, 0.9f},
                      RangeCase{"above_hundred_without_playstyle", 101, std::nullopt, 0.65f, 0.99f},
                      RangeCase{"above_hundred_without_records", 101, std::pair{0, 0}, 0.65f, 0.99f},
                      RangeCase{"above_hundred_recorded", 101, std::pair{7000, 9500}, 0.7f, 0.95f},
                      RangeCase{"only_the_minimum_recorded", 500, std::pair{7000, 0}, 0.7f, 0.99f},
                      RangeCase{"recorded_above_one", 101, std::pair{12000, 25000}, 1.0f, 1.0f},
                      RangeCase{"recorded_in_reverse", 101, std::pair{9000, 4000}, 0.4f, 0.9f},
                      RangeCase{"recorded_negative", 101, std::pair{-3000, 8000}, 0.65f, 0.8f}),
    [](const auto& info) { return std::string(info.param.name); });

// The save widget where the shot crosses the goal plane, pulled in so that it stays on screen sideways.
struct PlaceCase {
    const char* name;
    // The input is in screen pixels; the expected place is in canvas units measured from the
    // screen's centre.
    float x, y;
    float expectedX, expectedY;
};

class SaveWidgetPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(SaveWidgetPlace, StaysOnScreenSidewaysOnly) {
    const PlaceCase& c = GetParam();
    // A 1080 x 1920 screen at canvas scale 0.5, a widget 220 canvas units wide (110 pixels).
    const engine::Vector2 at = InGameUIPanel::MinigamePosition({c.x, c.y}, 1080.0f, 1920.0f, 0.5f, 220.0f);
    EXPECT_FLOAT_EQ(at.x, c.expectedX);
    EXPECT_FLOAT_EQ(at.y, c.expectedY);
}

// Inside the screen, x = 700 gives (700 - 540) / 0.5 = 320. At x = 1080 the centre is first pulled
// in by half the widget, 55 pixels, to 1025, which gives 970. Height is not limited: y = 2500
// gives (2500 - 960) / 0.5 = 3080.
INSTANTIATE_TEST_SUITE_P(Points, SaveWidgetPlace,
                         ::testing::Values(PlaceCase{"centre", 540.0f, 960.0f, 0.0f, 0.0f},
                                           PlaceCase{"inside", 700.0f, 1000.0f, 320.0f, 80.0f},
                                           // Right edge at the screen's edge: centre 55 px in from it.
                                           PlaceCase{"far_right", 1080.0f, 960.0f, 970.0f, 0.0f},
                                           PlaceCase{"far_left", -40.0f, 960.0f, -970.0f, 0.0f},
                                           PlaceCase{"above_the_screen", 540.0f, 2500.0f, 0.0f, 3080.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game scene's own data refuses what would break the match, with its reason.
struct SceneDataCase {
    const char* name;
    const char* document;
    const char* error;  // empty: accepted
};

class GameSceneDataReading : public ::testing::TestWithParam<SceneDataCase> {};

TEST_P(GameSceneDataReading, AcceptsOrNamesTheFault) {
    const SceneDataCase& c = GetParam();
    std::string error;
    const std::optional<scenes::GameSceneData> data =
        scenes::GameSceneData::FromJson(nlohmann::json::parse(c.document), error);
    // An empty text needs its own branch, because searching for an empty string succeeds in any
    // message.
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(data) << error;
    } else {
        EXPECT_FALSE(data);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Stats may be left out, as the empty document shows. The refused rows look for the key at fault
// or for the allowed range, and 101 is the first whole number above that range.
INSTANTIATE_TEST_SUITE_P(
    Documents, GameSceneDataReading,
    ::testing::Values(
        SceneDataCase{"empty", "{}", ""},
        SceneDataCase{"stats", R"({"introStats":{"power":90,"accuracy":95,"curvature":80}})", ""},
        SceneDataCase{"unknown_key", R"({"intro":{}})", "intro"},
        SceneDataCase{"stat_out_of_range", R"({"introStats":{"power":101}})", "0..100"},
        SceneDataCase{"stat_wrong_type", R"({"introStats":{"power":"high"}})", "power"},
        SceneDataCase{"camera_belongs_to_the_rig", R"({"camera":{"distanceBehindBall":6}})", "camera"}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain test under the fixture's name. The table's tests are registered with the prefix
// Documents/, so the two do not clash.
TEST(GameSceneDataReading, TheShippedDataReads) {
    std::string error;
    EXPECT_TRUE(scenes::GameSceneData::LoadShipped(error)) << error;
}

}  // namespace
