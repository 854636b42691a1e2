/*
 * Checks the keeper's data first as data and then by playing shots with it. The plain tests load
 * the shipped reactions, skills and minigame settings, then hand damaged JSON to the same builder
 * and expect both a refusal and a telling reason. The fixture after them runs complete shots: it
 * swaps a skills asset into the manager, sets up a turn, gives the keeper a skill value and asks
 * him whether he saves the flight. The manager stays in simulation mode throughout, so the swapped
 * asset decides the outcome rather than a league or match kind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "KeeperTestSupport.h"
#include "match/config/MatchCurves.h"
#include "match/keeper/GoalKeeperSkillsManager.h"

using namespace keeper_test;
using Json = nlohmann::json;

namespace {

// Both sweeps below loop over this list, so a skills asset that is not named here is not held to
// them.
const char* const kSkillAssets[] = {"GK_Default", "GK_Intro",  "GK_OpponentIntro", "GK_Pro",
                                    "GK_Regular", "GK_Rookie", "GK_Tournament"};

TEST(GoalKeeperContentTest, TheShippedKeeperDataLoadsAndItsStoredDistancesMatchItsReachCentres) {
    std::string error;
    std::optional<GoalKeeperBuilder::Data> data = GoalKeeperBuilder::LoadShipped(error);
    ASSERT_TRUE(data) << error;
    EXPECT_FALSE(data->failureReactions.empty());
    for (const GoalKeeperBuilder::Reaction& r : data->reactions) {
        SCOPED_TRACE(r.name);
        // The distance is stored beside the offset although it can be derived from it, and saves
        // are ranked by it. An offset or centre edited without the distance would change which
        // save is preferred; 1e-3 leaves room for rounding in the stored number.
        EXPECT_NEAR(r.distanceFromTransform, (r.offset - data->center).magnitude(), 1e-3f);
        EXPECT_GT(r.reaction.MaxDistance, data->ballRadius)
            << "a reach no larger than the ball's margin reaches nothing";
    }
    std::optional<GoalKeeperBuilder::SkillsData> skills = GoalKeeperBuilder::LoadShippedSkills(error);
    ASSERT_TRUE(skills) << error;
    EXPECT_TRUE(GoalKeeperBuilder::LoadShippedMinigame(error)) << error;
    // Every league keeper of the fixture configuration has a rating.
    for (const auto& [id, league] : match_test::FixtureConfig()->arenasConfig->newLeaguesDefinitionsDict) {
        // A plain scan is enough here: one rating whose opponent skill equals the league's keeper
        // id will do. A league left without one would play with the default skills.
        bool rated = false;
        for (const auto& rating : skills->goalkeeperSkillPoliciesList)
            rated = rated || rating.opponentGoalkeeperSkill == league.goalKeeperId;
        EXPECT_TRUE(rated) << league.goalKeeperId;
    }
}

TEST(GoalKeeperContentTest, BrokenKeeperDataIsRefusedWithAReason) {
    // The smallest data the builder accepts. Each row below damages one thing in it, so a refusal
    // can be put down to that damage alone.
    const Json good = Json::parse(R"({"reactions": [{"name": "A", "offset": {"x": 0, "y": 1, "z": 0},
        "MaxDistance": 1.0, "Success": {"AnimationParamValue": 1, "reactionDuration": 0.5}}]})");
    struct Case {
        const char* name;
        std::function<void(Json&)> damage;
        // A piece of text the error must contain, so that a refusal for some unrelated reason does
        // not pass the row.
        const char* reason;
    };
    const Case cases[] = {
        {"no reaction", [](Json& j) { j["reactions"] = Json::array(); }, "no reaction"},
        {"a reaction duration of 0", [](Json& j) { j["reactions"][0]["Success"]["reactionDuration"] = 0; },
         "duration must be above 0"},
        {"no reach", [](Json& j) { j["reactions"][0]["MaxDistance"] = 0; }, "MaxDistance"},
        {"a name given twice", [](Json& j) { j["reactions"].push_back(j["reactions"][0]); }, "given twice"},
        {"a hand weight above 1", [](Json& j) { j["reactions"][0]["IKLeftHandPositionWeight"] = 2; },
         "weights"},
        {"a misspelt key", [](Json& j) { j["reactions"][0]["MaxDistanse"] = 1; }, "MaxDistanse"},
        {"a failure of no duration",
         [](Json& j) { j["failureReactions"] = Json::parse(R"([{"name": "F", "Reaction": {}}])"); },
         "duration must be above 0"},
    };
    std::string error;
    // Without this check every row below could pass merely because the undamaged data was refused
    // too.
    ASSERT_TRUE(GoalKeeperBuilder::FromJson(good, error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Damage goes into a fresh copy; otherwise the empty reaction list of the first row would
        // still be there for the rows that index reaction 0.
        Json broken = good;
        c.damage(broken);
        EXPECT_FALSE(GoalKeeperBuilder::FromJson(broken, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    const Json noDefault = Json::parse(R"({"tournamentGoalkeeperSkill": "GK_Tournament"})");
    EXPECT_FALSE(GoalKeeperBuilder::SkillsFromJson(noDefault, error));
    EXPECT_NE(error.find("defaultGoalkeeperSkill"), std::string::npos) << error;
    // An empty curve list loads without complaint, which leaves the unknown curve name as the
    // cause when the minigame settings are refused.
    std::optional<MatchCurves> curves = MatchCurves::FromJson(R"({"curves": []})", "test", error);
    ASSERT_TRUE(curves) << error;
    EXPECT_FALSE(
        GoalKeeperBuilder::MinigameFromJson(Json::parse(R"({"alphaCurve": "Missing"})"), *curves, error));
}

// Skill must matter with the shipped reach table and every shipped skills asset: a shot at the keeper is
// saved at full skill, a shot into a top corner is not at half skill.
class SkillMattersTest : public KeeperTest {
protected:
    void SetUp() override {
        KeeperTest::SetUp();
        BuildGoalAndBall();
        manager = MakeSkillsManager();
        // In simulation mode the manager hands out simulationSkill whatever the match or league,
        // and Saves relies on that to choose the asset.
        manager->isSimulation = true;
        MakeKeeper(ShippedData());
    }
    // Plays one shot from start to finish and returns the keeper's answer. The order counts: the
    // turn is set up before the skill value is given, and the value is given before the shot,
    // because a keeper without one saves nothing. An asset that fails to load is recorded as a
    // failure, and the shot goes on with default skills instead of stopping the sweep.
    bool Saves(const std::string& asset, float skill, Vector3 spot, Vector3 destination, float kmh) {
        std::string error;
        std::optional<GoalKeeperSkills> skills = GoalKeeperSkills::LoadShipped(asset, error);
        EXPECT_TRUE(skills) << error;
        manager->simulationSkill = std::make_shared<GoalKeeperSkills>(skills.value_or(GoalKeeperSkills{}));
        auto kick = Flight(spot, destination, kmh);
        SetUpTurn(kKeeperSpot);
        keeper->OnGoalkeeperMinigameTriggered(skill);
        const bool saved = keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick);
        // The answer is already taken; this ends the shot, and the frames after it let the keeper
        // react before the next shot uses him.
        GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
        harness.StepFrames(3);
        return saved;
    }

    GoalKeeperSkillsManager* manager = nullptr;
};

TEST_F(SkillMattersTest, AShotAtTheKeeperIsSavedAtFullSkill) {
    // Seven assets, three distances and three speeds make 63 shots at x 0, all aimed 1.1 m high.
    for (const char* asset : kSkillAssets)
        for (float distance : {18.0f, 24.0f, 30.0f})
            for (float kmh : {60.0f, 95.0f, 130.0f})
                EXPECT_TRUE(Saves(asset, 1.0f, {0, 0.115f, kGoalZ - distance}, {0, 1.1f, kGoalZ}, kmh))
                    << asset << " " << distance << " m " << kmh << " km/h";
}

TEST_F(SkillMattersTest, ATopCornerShotIsNotSavedAtHalfSkill) {
    // Only the slowest shots from far out (a lob of 60 km/h flies 1.4 s from 24 m) leave a half-skilled
    // keeper the time to get there.
    for (const char* asset : kSkillAssets)
        for (float side : {-1.0f, 1.0f})
            for (float distance : {18.0f, 24.0f, 30.0f})
                for (float kmh : {60.0f, 95.0f, 130.0f}) {
                    // Drops 60 km/h from 24 m and 30 m, leaving seven of the nine distance and
                    // speed pairs. The same speed from 18 m stays in: at about 16.7 m/s that
                    // flight lasts only some 1.1 s.
                    if (distance >= 24.0f && kmh == 60.0f) continue;
                    EXPECT_FALSE(
                        Saves(asset, 0.5f, {0, 0.115f, kGoalZ - distance}, {3.4f * side, 2.1f, kGoalZ}, kmh))
                        << asset << " " << side << " " << distance << " m " << kmh << " km/h";
                }
}

}  // namespace
