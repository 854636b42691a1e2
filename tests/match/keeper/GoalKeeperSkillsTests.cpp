/*
 * Tests where the keeper's skills come from and what they do to him. One test turns a skill value
 * into step speed and reaction factor; the others check which skills asset applies, from the bare
 * choice by match kind and league up to a running match in which the shooter changes. The
 * configuration reaches the code through installed links and the session through a global
 * instance, so the fixture installs both and takes them away again. Assets are told apart by name,
 * which makes each expected name point to one branch of the choice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "KeeperTestSupport.h"
#include "frame/boot/GameFlowLinks.h"
#include "match/keeper/GoalKeeperSkillsManager.h"
#include "online/models/ArenaRecords.h"

using namespace keeper_test;
using Models = match_test::Models::GameModeType;

namespace {

// The configuration as the frame's links hand it out.
class ConfigLinks : public GameFlowLinks {
public:
    // Handed out anew on each call, so a test may fill it in after the links are installed; until
    // then it is null.
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> config;
    std::shared_ptr<const Online::Server::Models::PublicGameConfig> GameConfig() const override {
        return config;
    }
};

// The defaults, 2.5 m/s and a factor of 4, are what a keeper at full skill should show; the tests
// about the choice of skills use the name alone.
std::shared_ptr<const GoalKeeperSkills> Skills(const std::string& name, float step = 2.5f,
                                               float factor = 4.0f) {
    auto skills = std::make_shared<GoalKeeperSkills>();
    skills->name = name;
    skills->stepSpeedMps = step;
    skills->exponentialFactorMinigame = factor;
    return skills;
}

class KeeperSkillsTest : public KeeperTest {
protected:
    void SetUp() override {
        KeeperTest::SetUp();
        GameFlowLinks::Install(links);
    }
    // The links and the session are reached through globals, and the session is a plain member of
    // this fixture. Both must be let go before the fixture is destroyed, or the next test would
    // find a dangling pointer.
    void TearDown() override {
        GameFlowLinks::Install(nullptr);
        IOnlineSession::SetInstance(nullptr);
        IOnlineSession::SetInstance(nullptr);
        KeeperTest::TearDown();
    }
    // Leagues L1 (keeper GK_A, with player skills), L2 (GK_B, without) and L3 (GK_Unrated, no rating).
    void SetLeagues() {
        auto config = std::make_shared<Online::Server::Models::PublicGameConfig>();
        config->arenasConfig = std::make_shared<Online::Server::Models::ArenasConfig>();
        for (const auto& [league, keeperId] :
             {std::pair{"L1", "GK_A"}, std::pair{"L2", "GK_B"}, std::pair{"L3", "GK_Unrated"}}) {
            Online::Server::Models::NewLeaguesDefinition definition;
            definition.leagueId = league;
            definition.goalKeeperId = keeperId;
            // The key deliberately differs from the league id, as in "key_L1" for L1. A lookup by
            // key would miss, so the tests pass only if leagues are matched by the id inside the
            // definition.
            config->arenasConfig->newLeaguesDefinitionsDict.insert_or_assign(std::string("key_") + league,
                                                                             definition);
        }
        links->config = config;
    }
    // The session and loadout a free-kick match model is made from.
    void StartSession() {
        // Has to run before a FreeKicksGameModeData is made, since the match model draws on this
        // session, loadout and stats.
        session.profile = match_test::LocalProfile();
        session.config = match_test::FixtureConfig();
        IOnlineSession::SetInstance(&session);
        auto loadout = std::make_shared<match_test::Models::LoadoutModel>();
        loadout->characterId = "Fox_Hybrid";
        loadout->ballId = "Ball_Comet";
        loadout->shoeId = "Item_Gear_Shoe_Starter";
        meta->loadout = loadout;
        meta->totalStats = {{match_test::CharacterStatEnum::Power, 70},
                            {match_test::CharacterStatEnum::Accuracy, 65},
                            {match_test::CharacterStatEnum::Curvature, 50}};
    }

    // Installed by address in StartSession, so it must live as long as the test does.
    match_test::FakeSession session;

    std::shared_ptr<ConfigLinks> links = std::make_shared<ConfigLinks>();
};

TEST_F(KeeperSkillsTest, TheSkillValueSetsTheStepSpeedAndTheReactionFactor) {
    struct Case {
        const char* name;
        float skill, stepSpeed, factor;
    };
    // The step speed is the asset's 2.5 raised to the skill value: 2.5^0 = 1, 2.5^0.5 = 1.5811 and
    // 2.5^1 = 2.5, so even an unskilled keeper steps at 1 m/s. The reaction factor starts at 0 and
    // climbs late: half skill gives 0.9225, less than a quarter of the full 4.
    const Case cases[] = {
        {"no skill", 0.0f, 1.0f, 0.0f},
        {"half", 0.5f, 1.5811388f, 0.9225f},
        {"full", 1.0f, 2.5f, 4.0f},
        {"above 1 counts as 1", 1.5f, 2.5f, 4.0f},
        {"not a number counts as 0", std::numeric_limits<float>::quiet_NaN(), 1.0f, 0.0f},
    };
    MakeKeeper(ShippedData());
    GoalKeeperSkillsManager* manager = MakeSkillsManager();
    // Simulation mode makes the manager give the keeper these skills without a match or a league.
    manager->isSimulation = true;
    manager->simulationSkill = Skills("Defaults");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keeper->OnGoalkeeperMinigameTriggered(c.skill);
        EXPECT_NEAR(keeper->KeeperStepSpeed(), c.stepSpeed, 1e-4f);
        EXPECT_NEAR(keeper->KeeperReaction(), c.factor, 1e-3f);
    }
}

TEST_F(KeeperSkillsTest, TheSkillsFollowTheMatchKindAndTheLeague) {
    SetLeagues();
    auto* manager = engine::GameObject::Create("Skills")->AddComponent<GoalKeeperSkillsManager>();
    // Each rating pairs the skills of the opponent's keeper with those of the player's own. GK_A
    // is listed twice to show that the first entry wins, and the missing second half of GK_B makes
    // the choice fall back to the first half.
    manager->goalkeeperSkillPoliciesList = {{Skills("GK_A"), Skills("GK_A_Player")},
                                            {Skills("GK_B"), nullptr},
                                            {Skills("GK_A"), Skills("GK_A_Later")}};
    manager->defaultGoalkeeperSkill = Skills("Default");
    manager->tournamentGoalkeeperSkill = Skills("Tournament");
    // The names run crosswise: introSkill belongs to the keeper the local player shoots at,
    // opponentIntroSkill to his own keeper, whom the opponent shoots at.
    manager->introSkill = Skills("Intro");
    manager->opponentIntroSkill = Skills("OpponentIntro");
    manager->simulationSkill = Skills("Simulation");
    struct Case {
        const char* name;
        Models mode;
        std::optional<std::string> league;
        // True for the keeper the local player shoots at, false for the one who defends for him.
        bool opponent;
        bool simulation;
        const char* skills;
    };
    // The rows follow the order of the choice: simulation comes before the match kind, and the
    // match kind before the league. For L1 the configuration names GK_A, whose first rating gives
    // GK_A or GK_A_Player depending on the side. The choice falls to the default when the league
    // is absent, unknown or has a keeper without a rating.
    const Case cases[] = {
        {"tournament: the keeper he shoots at", Models::Tournament, std::nullopt, true, false, "Tournament"},
        {"tournament: his own keeper alike", Models::Tournament, std::nullopt, false, false, "Tournament"},
        {"intro: the keeper he shoots at", Models::IntroMatch, std::nullopt, true, false, "Intro"},
        {"intro: his own keeper", Models::IntroMatch, std::nullopt, false, false, "OpponentIntro"},
        {"league: the first rating of its keeper", Models::FreeKicks, "L1", true, false, "GK_A"},
        {"league: his own keeper's skills", Models::FreeKicks, "L1", false, false, "GK_A_Player"},
        {"league without player skills: the opponent's", Models::FreeKicks, "L2", false, false, "GK_B"},
        {"a keeper id without a rating: the default", Models::FreeKicks, "L3", true, false, "Default"},
        {"a league the configuration lacks: the default", Models::FreeKicks, "L9", true, false, "Default"},
        {"no league: the default", Models::FreeKicks, std::nullopt, false, false, "Default"},
        {"simulation first", Models::Tournament, std::nullopt, true, true, "Simulation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->isSimulation = c.simulation;
        const auto skills = manager->GetGoalkeeperSkill(c.opponent, c.mode, c.league);
        ASSERT_TRUE(skills);
        EXPECT_EQ(skills->name, c.skills);
    }
}

// The shipped ratings against the fixture configuration: League_1's keeper is GK_Rookie, whose rating gives
// the local player's own keeper GK_Default.
TEST_F(KeeperSkillsTest, TheShotsKeeperTakesTheSkillsOfWhoeverDefends) {
    StartSession();
    // The manager's league lookup reads the configuration from the links, the match from the
    // session. Both get the same one so that League_1 means the same keeper to each.
    links->config = session.config;
    MakeSkillsManager();
    MakeKeeper(ShippedData());
    auto match = std::make_shared<FreeKicksGameModeData>(Models::FreeKicks, std::string("League_1"));
    match->LoadOpponentFromServerResponse(match_test::BotReply().get());
    match->SetRandomFirstPlayer();
    GoalKeeperComponents& components = *keeper->CurrentKeeper();
    // Set by hand, so the test does not depend on the component finding the match by itself; the
    // last test covers that.
    components.match = match;

    meta->hubExists = true;
    EXPECT_EQ(components.SkillsConfig().name, "GK_Rookie");  // the local player shoots
    // A registered kick passes the turn to the other side. The component is not told about it, so
    // SkillsConfig must ask the match who shoots on every call.
    match->RegisterResult(match_test::Kick(*match, match_test::ShotResult::Goal));
    EXPECT_EQ(components.SkillsConfig().name, "GK_Default");  // the opponent shoots at the player's keeper
    // It is still the opponent's turn, but without a hub the match is not consulted about the
    // shooter, and the skills of the opponent's keeper apply again.
    meta->hubExists = false;
    EXPECT_EQ(components.SkillsConfig().name, "GK_Rookie");
}

// The keeper component finds the free-kick match once the hub and the initialiser have one.
TEST_F(KeeperSkillsTest, TheKeeperModelFindsTheMatchOnceTheHubAndTheInitialiserHaveIt) {
    StartSession();
    MakeKeeper(ShippedData());
    auto* initialiser = engine::GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    initialiser->endlessKickSimulation = true;
    // A tournament match needs no league, so none is given.
    auto match = std::make_shared<FreeKicksGameModeData>(Models::Tournament, std::nullopt);
    initialiser->SetGameModeDataOwnership(match);
    // The initialiser already has the match at this point. Three frames without a result show that
    // the hub is needed as well, and that the component goes on looking rather than giving up
    // after its first try.
    harness.StepFrames(3);
    EXPECT_FALSE(keeper->CurrentKeeper()->match) << "no hub yet";
    meta->hubExists = true;
    harness.StepFrames(2);
    // It must be the very same object: a copy would not notice the kicks registered later.
    EXPECT_EQ(keeper->CurrentKeeper()->match, match);
}

}  // namespace
