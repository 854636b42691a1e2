/*
 * Checks the values a match configuration derives, then loads the shipped JSON assets, then breaks
 * documents to see that loading refuses them. The loaders return an empty result on failure and
 * put the reason into an error string passed by reference, so the tests examine both. The curve
 * table has to be loaded before ConfigMain, whose curve fields refer to its entries by name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "frame/spine/ContentPaths.h"
#include "match/Initialiser.h"
#include "match/MatchTestSupport.h"
#include "match/config/ConfigMain.h"
#include "match/config/ConfigMatchTutorial.h"
#include "match/config/MatchCurves.h"
#include "match/keeper/GoalKeeperSkills.h"
#include "support/JsonRecords.h"

using namespace match_test;

namespace {

// A kick configuration with a 60 to 130 km/h range and three animation entries.
ConfigBallKick SpeedTable() {
    ConfigBallKick kick;
    kick.m_speedRange = {60.0f, 130.0f};
    for (const float maxPower : {0.2f, 0.43f, 1.0f}) {
        KickSpeedData entry;
        entry.maxPower = maxPower;
        // The variant repeats the entry's limit as a percentage (20, 43, 100), so the value
        // returned by a lookup tells which entry was chosen.
        entry.defaultVariation.animationVariant = static_cast<int>(maxPower * 100);
        kick.m_kickSpeeds.push_back(entry);
    }
    return kick;
}

TEST(ConfigBallKickTest, AnimationVariantsFollowTheNormalisedSpeed) {
    const ConfigBallKick kick = SpeedTable();
    // 25 m/s is 90 km/h: (90 - 60) / 70 = 0.4286, within the entry that reaches 0.43.
    EXPECT_NEAR(kick.NormalizedSpeed(25.0f), 0.4286f, 1e-4f);
    EXPECT_EQ(kick.GetAnimationVariant(25.0f).defaultVariation.animationVariant, 43);
    // 5 m/s is 18 km/h. The result is clamped to 0 instead of going negative, so the lookup takes
    // the first entry.
    EXPECT_EQ(kick.NormalizedSpeed(5.0f), 0.0f) << "below the range";
    EXPECT_EQ(kick.GetAnimationVariant(5.0f).defaultVariation.animationVariant, 20);
    // 60 m/s is 216 km/h, far above 130, and is clamped to 1, which only the last entry reaches.
    EXPECT_EQ(kick.NormalizedSpeed(60.0f), 1.0f) << "above the range";
    EXPECT_EQ(kick.GetAnimationVariant(60.0f).defaultVariation.animationVariant, 100);

    // Without the entry that reaches 1.0, a normalised speed of 1 exceeds both 0.2 and 0.43. The
    // lookup then falls back to the first entry, not to the nearest one.
    ConfigBallKick short_ = kick;
    short_.m_kickSpeeds.pop_back();
    EXPECT_EQ(short_.GetAnimationVariant(60.0f).defaultVariation.animationVariant, 20)
        << "no entry reaches it: the first";
    // Equal bounds would make the normalisation divide by zero. 40 m/s is 144 km/h, above the
    // single speed of 80, and still gives 0, not 1.
    ConfigBallKick flat = kick;
    flat.m_speedRange = {80.0f, 80.0f};
    EXPECT_EQ(flat.NormalizedSpeed(40.0f), 0.0f) << "a single speed normalises to 0";
    // With no entries there is nothing to fall back to, so the lookup throws.
    EXPECT_THROW(ConfigBallKick().GetAnimationVariant(20.0f), std::logic_error);
}

TEST(ConfigBallKickTest, LowPowerKicksAreBelowOnePointTwoTimesTheMinimum) {
    const ConfigBallKick kick = SpeedTable();
    // 1.2 x 60 km/h = 72 km/h = 20 m/s.
    EXPECT_TRUE(kick.IsLowPowerKick(19.9f));
    // The comparison is strict: a kick at exactly the limit is not a low power kick.
    EXPECT_FALSE(kick.IsLowPowerKick(20.0f));
}

// The deflection grows with what the stat lacks: a stat of 0.25 leaves 0.75, and 0.75 x 2 = 1.5.
TEST(ConfigBallKickTest, AccuracyDeflectionIsZeroForAPerfectStat) {
    ConfigBallKick kick;
    kick.accuracyIncreaseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    kick.accuracyDeflectionMultiplier = 2.0f;
    EXPECT_FLOAT_EQ(kick.GetAccuracyDeflection(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(kick.GetAccuracyDeflection(0.25f), 1.5f);
}

TEST(KickEventDataTest, TheSimulationStepIsFinerForFasterShots) {
    engine::testing::Harness harness;
    // Fixed here so that the expected steps do not depend on the engine's default.
    engine::Time::SetFixedDeltaTime(0.02f);
    const ConfigBallKick kick = SpeedTable();
    // Empty references are enough, because computing the step uses only the power and the kick
    // configuration.
    KickEventData shot(engine::Ref<BallPhysicsController>{}, engine::Ref<BallSplineController>{});
    shot.ComputeSimulationDt(kick);
    EXPECT_EQ(shot.SimulationDt(), 0.0f) << "no speed, no step";
    // Power is in metres per second: 10 is 36 km/h and 50 is 180 km/h, so the two shots lie
    // outside 60 to 130 and take the end factors. The fixed step is divided by 1.25 for the slow
    // shot (0.016 s) and by 3.75 for the fast one (about 0.0053 s).
    shot.Power = 10.0f;  // below the range
    shot.ComputeSimulationDt(kick);
    EXPECT_FLOAT_EQ(shot.SimulationDt(), 0.02f / 1.25f);
    shot.Power = 50.0f;  // above it
    shot.ComputeSimulationDt(kick);
    EXPECT_FLOAT_EQ(shot.SimulationDt(), 0.02f / 3.75f);
}

TEST(KickEventDataTest, TheFirstShotResultWins) {
    KickEventData shot(engine::Ref<BallPhysicsController>{}, engine::Ref<BallSplineController>{});
    EXPECT_EQ(shot._wallLayer, -1);
    EXPECT_FLOAT_EQ(shot.ballRadius, 0.115f);
    shot.SetShotResult(ShotResult::WallHit);
    // A later result must not replace the first, so the order of these two calls is what is being
    // tested.
    shot.SetShotResult(ShotResult::GoalkeeperCatched);
    EXPECT_EQ(shot.ShotResult, std::optional<ShotResult>(ShotResult::WallHit));
}

// ---- Timings that are shorter in the intro match ----

class IntroTimings : public MatchModelTest {
protected:
    // Each call adds another Initialiser and leaves the earlier one in place; the configuration
    // then follows the newest.
    void Place(GameModeType mode) {
        auto* initialiser = engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
        initialiser->endlessKickSimulation = true;  // hold the model only
        initialiser->SetGameModeDataOwnership(std::make_shared<FreeKicksGameModeData>(mode, std::nullopt));
    }

    engine::testing::Harness harness;
    // A lambda called on the spot lets the member start with two changed delays. The overview
    // times are left at their defaults, 2 s normally and 0.9 s in the intro.
    ConfigMain config = [] {
        ConfigMain main;
        main.delayBetweenRounds = 2.0f;
        main.ftueDelayBetweenRounds = 1.5f;
        return main;
    }();
};

// The shorter timings need an initialiser, the intro mode and the hub together. The conditions are
// added one at a time, so each check shows that the ones met so far are not enough.
TEST_F(IntroTimings, ApplyOnlyInTheIntroMatchUnderTheHub) {
    EXPECT_EQ(config.DelayBetweenRounds(), 2.0f) << "no initialiser";
    Place(GameModeType::IntroMatch);
    EXPECT_EQ(config.DelayBetweenRounds(), 2.0f) << "no manager hub";
    EXPECT_EQ(config.Kick().OverviewTime(), 2.0f);
    meta->hubExists = true;
    EXPECT_EQ(config.DelayBetweenRounds(), 1.5f);
    EXPECT_FLOAT_EQ(config.Kick().OverviewTime(), 0.9f);
    // The hub still exists here, so the return to the normal timings comes from the mode alone.
    Place(GameModeType::Tournament);  // the newer initialiser wins
    EXPECT_EQ(config.DelayBetweenRounds(), 2.0f);
    EXPECT_EQ(config.Kick().OverviewTime(), 2.0f);
}

// ---- The shipped assets ----

MatchCurves ShippedCurves() {
    std::string error;
    std::optional<MatchCurves> curves =
        MatchCurves::Load(ContentPaths::Resolve(MatchCurves::DefaultPath), error);
    // ASSERT macros need a function returning void, so a failure is only recorded here and the
    // caller carries on with an empty curve table.
    EXPECT_TRUE(curves) << error;
    return curves ? *curves : MatchCurves();
}

TEST(ShippedMatchAssets, ConfigMainLoadsWithTheChosenValues) {
    std::string error;
    const std::optional<ConfigMain> config = ConfigMain::LoadShipped(error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->Kick().SpeedRange().x, 60.0f);
    EXPECT_EQ(config->Kick().SpeedRange().y, 130.0f);
    EXPECT_EQ(config->Kick().KickSpeeds().size(), 3u);
    // The loader enforces the same lower limit, as the run-up row among the refusals below shows.
    EXPECT_GE(config->delayUntilShotStartsSeconds, 0.5f);
    EXPECT_EQ(config->goalkeeperMinigameDuration, 2.5f);
    EXPECT_EQ(config->Curve().MaxGravityCompensationY(), -5.5f);
    // The curves come from the curve table: stroke time to drawing speed rises from 0 to 1.
    EXPECT_EQ(config->Kick().drawingSpeedConversion.Evaluate(0.0f), 0.0f);
    EXPECT_EQ(config->Kick().drawingSpeedConversion.Evaluate(1.0f), 1.0f);
    EXPECT_EQ(config->Kick().GetAccuracyDeflection(1.0f), 0.0f);
}

TEST(ShippedMatchAssets, EveryTutorialStepHasAShippedText) {
    std::string error;
    const std::optional<ConfigMatchTutorial> tutorial = ConfigMatchTutorial::LoadShipped(error);
    ASSERT_TRUE(tutorial) << error;
    ASSERT_FALSE(tutorial->tutorialSteps.empty());
    EXPECT_EQ(tutorial->tutorialSteps.front().enterTrigger, TutorialEnterTrigger::Direct);
    const nlohmann::json sheet =
        nlohmann::json::parse(test_support::ReadRepoFile("content/localization/Localization.json"));
    std::set<std::string> ids;
    // The first cell of each row is the text's id, which is what a tutorial step stores as its
    // message.
    for (const auto& row : sheet["values"]) ids.insert(row[0].get<std::string>());
    for (const auto& step : tutorial->tutorialSteps) EXPECT_TRUE(ids.contains(step.message)) << step.message;
}

TEST(ShippedMatchAssets, EveryFixtureLeagueKeeperHasItsSkills) {
    const auto config = FixtureConfig();
    ASSERT_TRUE(config->arenasConfig);
    // An empty dictionary would let the loop below pass without checking a keeper.
    ASSERT_FALSE(config->arenasConfig->newLeaguesDefinitionsDict.empty());
    for (const auto& [league, definition] : config->arenasConfig->newLeaguesDefinitionsDict) {
        std::string error;
        const auto skills = GoalKeeperSkills::LoadShipped(definition.goalKeeperId, error);
        ASSERT_TRUE(skills) << league << ": " << error;
        // The asset's name has to equal the id it was loaded by, so both must change together.
        EXPECT_EQ(skills->name, definition.goalKeeperId);
    }
    std::string error;
    // An id written as a relative path is refused in the same way as an unknown keeper: an empty
    // result, not an exception.
    EXPECT_FALSE(GoalKeeperSkills::LoadShipped("../match/ConfigMain", error)) << "a name is never a path";
    EXPECT_FALSE(GoalKeeperSkills::LoadShipped("GK_Nobody", error));
}

// ---- What loading refuses ----

struct Refusal {
    const char* name;
    // Receives the parsed shipped document and breaks it in place.
    std::function<void(nlohmann::json&)> change;
    const char* reason;  // a part of the message
};

// GoogleTest finds this through the namespace of Refusal. Without it a failing case would be
// printed as raw bytes.
void PrintTo(const Refusal& row, std::ostream* os) {
    *os << row.name;
}

class ConfigMainRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(ConfigMainRefusals, RefuseWithAClearReason) {
    nlohmann::json document =
        nlohmann::json::parse(test_support::ReadRepoFile("content/match/ConfigMain.json"));
    const MatchCurves curves = ShippedCurves();
    std::string error;
    // The untouched document has to load first; otherwise the refusal below could have a cause
    // other than the change.
    ASSERT_TRUE(ConfigMain::FromJson(document, curves, error)) << error;
    GetParam().change(document);
    EXPECT_FALSE(ConfigMain::FromJson(document, curves, error));
    // Only a part of the message is searched for, so its wording may grow as long as the quoted
    // part stays.
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

// Each row makes a single change, so one rule is responsible for each refusal. Values just outside
// a limit, such as 0.49 against 0.5, pin the limit itself. The expected parts name the offending
// key, with an index for list entries.
const std::vector<Refusal> kRefusals{
    {"speed range max equal to min",
     [](auto& d) {
         // A braced list of pairs that start with a string becomes a JSON object, so this replaces
         // the whole range with x and y.
         d["configKick"]["m_speedRange"] = {{"x", 90}, {"y", 90}};
     },
     "m_speedRange: the maximum must be above the minimum"},
    {"speed range reversed",
     [](auto& d) {
         d["configKick"]["m_speedRange"] = {{"x", 130}, {"y", 60}};
     },
     "m_speedRange"},
    {"no kick speeds", [](auto& d) { d["configKick"]["m_kickSpeeds"] = nlohmann::json::array(); },
     "no kick speeds"},
    {"save minigame of 0 s", [](auto& d) { d["goalkeeperMinigameDuration"] = 0; },
     "goalkeeperMinigameDuration: must be above 0"},
    {"intro save minigame of 0 s", [](auto& d) { d["goalkeeperMinigameDurationFTUE"] = 0; },
     "goalkeeperMinigameDurationFTUE: must be above 0"},
    {"intro save minigame left out", [](auto& d) { d.erase("goalkeeperMinigameDurationFTUE"); },
     "goalkeeperMinigameDurationFTUE"},
    {"run-up wait below half a second", [](auto& d) { d["delayUntilShotStartsSeconds"] = 0.49; },
     "delayUntilShotStartsSeconds: must be at least 0.5 s"},
    {"stroke-time range empty", [](auto& d) { d["configKick"]["MinDrawTime"] = 2.0; }, "maxDrawTime"},
    {"simulation factor of 0", [](auto& d) { d["configKick"]["minSimulationDtFactorAtLowSpeeds"] = 0; },
     "simulation step factors"},
    {"a mistyped value", [](auto& d) { d["configKick"]["kickTimer"] = "30"; },
     "ConfigMain.configKick.kickTimer: expected a number"},
    {"a misspelt key", [](auto& d) { d["delayBetweenRound"] = 2; }, "unknown key \"delayBetweenRound\""},
    {"an unknown curve", [](auto& d) { d["configCurve"]["gravityCurveFactorWithDistance"] = "Nope"; },
     "no curve named \"Nope\""},
    {"a curve left out", [](auto& d) { d["configKick"].erase("accuracyIncreaseCurve"); },
     "accuracyIncreaseCurve: missing"},
    {"a vector without z", [](auto& d) { d["leftFootOffset"].erase("z"); }, "leftFootOffset.z: missing"},
    {"a kick speed entry with a fraction",
     [](auto& d) { d["configKick"]["m_kickSpeeds"][0]["defaultVariation"]["repeatRate"] = 1.5; },
     "m_kickSpeeds[0].defaultVariation.repeatRate: expected a whole number"},
    {"no shot configuration", [](auto& d) { d.erase("configKick"); }, "configKick: missing"},
};

// The test names use the row's index because the row names contain spaces and punctuation, which
// GoogleTest does not allow there.
INSTANTIATE_TEST_SUITE_P(Rules, ConfigMainRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return testing::PrintToString(info.index); });

TEST(ConfigAssetRefusals, TheOtherAssetsAndTheCurveTableRefuseBrokenDocuments) {
    std::string error;
    EXPECT_FALSE(ConfigMatchTutorial::FromJson(
        nlohmann::json::parse(R"({"tutorialSteps": [{"exitTrigger": "Swipe"}]})"), error));
    EXPECT_NE(error.find("tutorialSteps[0].exitTrigger: expected one of Tap"), std::string::npos) << error;
    EXPECT_FALSE(ConfigMatchTutorial::FromJson(
        nlohmann::json::parse(R"({"tutorialSteps": [{"enableText": true}]})"), error));
    EXPECT_NE(error.find("a shown step needs a message"), std::string::npos) << error;

    // 6 lies just above the upper limit of 5, and the message has to state the whole range.
    EXPECT_FALSE(GoalKeeperSkills::FromJson("GK", nlohmann::json::parse(R"({"stepSpeedMps": 6})"), error));
    EXPECT_NE(error.find("stepSpeedMps: must be within 1 to 5"), std::string::npos) << error;
    EXPECT_FALSE(GoalKeeperSkills::FromJson(
        "GK", nlohmann::json::parse(R"({"exponentialFactorMinigame": 1})"), error));
    // Every keeper field is optional: an empty object loads with defaults. ConfigMain differs, as
    // it refuses a document with a required key left out.
    const auto defaults = GoalKeeperSkills::FromJson("GK", nlohmann::json::object(), error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->stepSpeedMps, 2.5f);
    EXPECT_EQ(defaults->exponentialFactorMinigame, 4.0f);

    // Curves are looked up by name, so a repeated name would be ambiguous and the table is
    // refused.
    EXPECT_FALSE(MatchCurves::FromJson(R"({"curves": [{"name": "A", "keys": [{"time": 0}]}, {"name": "A",
        "keys": [{"time": 0}]}]})",
                                       "test", error));
    EXPECT_NE(error.find("given twice"), std::string::npos) << error;
    EXPECT_FALSE(MatchCurves::FromJson(R"({"curves": [{"name": "A", "keys": []}]})", "test", error));
    // Text that is not JSON has to end as an ordinary refusal; a parse exception leaving FromJson
    // would fail the test.
    EXPECT_FALSE(MatchCurves::FromJson("not json", "test", error));
}

TEST(ConfigAssetRefusals, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(ConfigMain::Load("/nonexistent/ConfigMain.json", ShippedCurves(), error));
    EXPECT_NE(error.find("/nonexistent/ConfigMain.json"), std::string::npos) << error;
}

}  // namespace
