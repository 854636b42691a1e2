/*
 * Checks how an attacker turns a player's stats, the character table, the session and the last
 * drawn stroke into foot, power, accuracy, curve and shot speed, and how its container is placed
 * and loads a model. Values are set on the configuration or session first, then Init binds a game
 * model and a player, then the getters are compared with worked numbers. The session and the
 * templates are static state, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/math/MathAsserts.h"
#include "engine/testing/Harness.h"
#include "match/MatchTestSupport.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourPlayer.h"
#include "match/field/AttackerContainer.h"
#include "match/presentation/CharacterData.h"
#include "match/presentation/CharacterLoadingManager.h"
#include "match/presentation/CharatcerSkinController.h"
#include "match/shot/LineDrawingController.h"
#include "scenes/kit/ModelTemplates.h"
#include "scenes/match/GoalBuilder.h"
#include "support/FrameStepping.h"

namespace {

namespace Models = Online::Server::Models;
using engine::Vector3;
using mathtest::Near;
using Stat = PlayerData::CharacterStatEnum;

// The smallest concrete game model: the attacker tests need only its mode, so results are ignored
// and the game never ends.
class TestModel : public GameModeData {
public:
    explicit TestModel(GameModeType mode = GameModeType::FreeKicks) : GameModeData(mode) {}
    void RegisterResult(const ShotResultData&) override {}
    bool IsGameFinished() const override { return false; }
};

// Stats are whole percentages here; the attacker reports them as fractions, so 70 becomes 0.70.
std::shared_ptr<PlayerData> Player(const std::string& characterId, int power = 70, int accuracy = 65,
                                   int curvature = 50) {
    auto player = std::make_shared<PlayerData>();
    player->name = "P";
    player->characterId = characterId;
    player->stats = {{Stat::Power, power}, {Stat::Accuracy, accuracy}, {Stat::Curvature, curvature}};
    return player;
}

// A configuration whose character table names a foot per character.
std::shared_ptr<Models::PublicGameConfig> FootConfig() {
    auto config = std::make_shared<Models::PublicGameConfig>();
    config->charactersConfig = std::make_shared<Models::CharactersConfig>();
    // The ids describe how the foot is written: capitalised, lower case, empty, or a word that
    // names neither foot.
    for (const auto& [id, foot] : std::vector<std::pair<std::string, std::string>>{
             {"Capital", "Right"}, {"Lower", "left"}, {"Empty", ""}, {"Odd", "both"}}) {
        Models::CharacterModel model;
        model.charId = id;
        model.details = std::make_shared<Models::CharacterDetails>();
        model.details->foot = foot;
        config->charactersConfig->characterModelsDict.insert_or_assign(id, model);
    }
    // This character is listed but has no details object, so the foot lookup has to cope with a
    // null pointer.
    Models::CharacterModel bare;
    bare.charId = "NoDetails";
    config->charactersConfig->characterModelsDict.insert_or_assign("NoDetails", bare);
    return config;
}

class Attackers : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::optional<ConfigMain> loaded = ConfigMain::LoadShipped(error);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test meets a
        // null configuration.
        ASSERT_TRUE(loaded) << error;
        // Each test gets its own loaded copy, so a test may change curves and times without
        // affecting the next.
        config = std::make_shared<ConfigMain>(*loaded);
        auto* go = engine::GameObject::Create("Attacker");
        attacker = go->AddComponent<AttackerBehaviourPlayer>();
        attacker->config = config;
        line = engine::GameObject::Create("Line")->AddComponent<LineDrawingController>();
        attacker->lineDrawingController = line;
    }
    void TearDown() override {
        // The static instance points at the session member of this fixture and would dangle once
        // the fixture is destroyed.
        IOnlineSession::SetInstance(nullptr);
        // The model loading test registers templates globally; clearing them keeps them out of
        // later tests.
        engine::Templates::ClearForTesting();
    }

    // The ratings between which the bonus fades are compared with maxCareerPoints, so these two
    // groups of numbers decide its size.
    void InSession(std::int64_t maxCareerPoints, int start, int end, int powerBoost, int accuracyBoost) {
        auto profile = match_test::LocalProfile();
        profile->gameProfile->arenaProfile.maxCareerPoints = maxCareerPoints;
        auto game = FootConfig();
        game->generalConfig.ftueStatBoostStartDecayRating = start;
        game->generalConfig.ftueStatBoostEndDecayRating = end;
        game->generalConfig.ftueStatBoostForPower = powerBoost;
        game->generalConfig.ftueStatBoostForAccuracy = accuracyBoost;
        session.profile = profile;
        session.config = game;
        IOnlineSession::SetInstance(&session);
    }

    engine::testing::Harness harness;
    std::shared_ptr<ConfigMain> config;
    AttackerBehaviourPlayer* attacker = nullptr;
    LineDrawingController* line = nullptr;
    match_test::FakeSession session;
};

TEST_F(Attackers, TheFootComesFromTheCharacterTable) {
    struct Case {
        const char* name;
        std::string characterId;
        bool session;
        bool rightFooted;
    };
    // There are two different fallbacks. A listed character whose foot is empty, unknown or
    // without details counts as left-footed, while a character missing from the table, or no
    // session at all, gives the right foot.
    for (const Case& c :
         {Case{"\"Right\" in any case", "Capital", true, true}, Case{"\"left\"", "Lower", true, false},
          Case{"an empty foot", "Empty", true, false}, Case{"another text", "Odd", true, false},
          Case{"a character without details", "NoDetails", true, false},
          Case{"a character the table lacks", "Unknown", true, true},
          Case{"no session", "Lower", false, true}}) {
        SCOPED_TRACE(c.name);
        if (c.session) {
            session.config = FootConfig();
            IOnlineSession::SetInstance(&session);
        } else {
            // An earlier case leaves its session installed, so it has to be removed for the case
            // without one.
            IOnlineSession::SetInstance(nullptr);
        }
        attacker->Init(std::make_shared<TestModel>(), Player(c.characterId));
        EXPECT_EQ(attacker->IsRightFooted(), c.rightFooted);
        EXPECT_EQ(attacker->IsLeftFooted(), !c.rightFooted);
        EXPECT_TRUE(Near(attacker->PlayerPositionOffset(),
                         c.rightFooted ? config->rightFootOffset : config->leftFootOffset, 1e-6f));
        EXPECT_TRUE(Near(attacker->PlayerRotationOffset(),
                         c.rightFooted ? config->rightFootRotation : config->leftFootRotation, 1e-6f));
    }
}

TEST_F(Attackers, TheFirstTimeBonusFadesBetweenTheDecayRatings) {
    struct Case {
        const char* name;
        int boost;
        std::int64_t maxCareerPoints;
        int start, end;
        float bonus;
    };
    // The bonus is boost / 100, scaled by the share of the decay range still ahead: halfway it is
    // 0.2 x (30 - 20) / (30 - 10) = 0.1. Up to the start it is whole, and from the end on it is 0.
    // With equal ratings the range is empty, so the bonus is whole up to and including that rating
    // and 0 above it.
    for (const Case& c :
         {Case{"no boost", 0, 0, 10, 30, 0.0f}, Case{"a negative boost", -5, 0, 10, 30, 0.0f},
          Case{"below the start", 20, 0, 10, 30, 0.2f}, Case{"at the start", 20, 10, 10, 30, 0.2f},
          Case{"halfway", 20, 20, 10, 30, 0.1f}, Case{"at the end", 20, 30, 10, 30, 0.0f},
          Case{"above the end", 20, 31, 10, 30, 0.0f},
          Case{"start and end equal, at them", 20, 15, 15, 15, 0.2f},
          Case{"start and end equal, below them", 20, 3, 15, 15, 0.2f},
          Case{"start and end equal, above them", 20, 16, 15, 15, 0.0f}}) {
        SCOPED_TRACE(c.name);
        InSession(c.maxCareerPoints, c.start, c.end, c.boost, c.boost);
        EXPECT_NEAR(AttackerBehaviourPlayer::GetFtueBonusStat(c.boost), c.bonus, 1e-6f);
        attacker->Init(std::make_shared<TestModel>(), Player("Capital", 70, 65));
        EXPECT_NEAR(attacker->GetCurrentPower(), 0.70f + c.bonus, 1e-6f);
        EXPECT_NEAR(attacker->GetCurrentAccuracy(), 0.65f + c.bonus, 1e-6f);
    }
    // The session is removed without another Init, and the power still drops to 0.70. The bonus is
    // therefore worked out when a stat is read, not stored by Init.
    IOnlineSession::SetInstance(nullptr);
    EXPECT_EQ(AttackerBehaviourPlayer::GetFtueBonusStat(20), 0.0f) << "no session, no bonus";
    EXPECT_NEAR(attacker->GetCurrentPower(), 0.70f, 1e-6f);
}

TEST_F(Attackers, TheDrawSpeedFollowsTheCurveOverTheDrawTimes) {
    ConfigBallKick& kick = config->configKick;
    kick.MinDrawTime = 0.3f;
    kick.maxDrawTime = 2.0f;
    kick.drawingSpeedConversion = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.9f);
    attacker->Init(std::make_shared<TestModel>(), Player("Capital"));
    struct Case {
        float seconds;
        float speed;
    };
    // The duration is placed between the draw times, clamped to 0 to 1, passed through the curve
    // and subtracted from 1. For 1.15 s this is (1.15 - 0.3) / 1.7 = 0.5, the curve gives 0.55 and
    // the speed is 0.45. Times of 0 and 4 s give the same speeds as the two limits.
    for (const Case& c : {Case{0.0f, 0.8f}, Case{0.3f, 0.8f}, Case{1.15f, 1.0f - 0.55f}, Case{2.0f, 0.1f},
                          Case{4.0f, 0.1f}}) {
        line->lastDrawingDuration = c.seconds;
        EXPECT_NEAR(attacker->GetDrawingSpeed(), c.speed, 1e-5f) << c.seconds << " s";
    }
    // Replacing the curve after Init takes effect because the attacker shares this configuration.
    // A value of -0.5 would give a speed of 1.5, which is clamped to 1; the 1.5 below would give
    // -0.5, clamped to 0.
    kick.drawingSpeedConversion = engine::AnimationCurve::Constant(0.0f, 1.0f, -0.5f);
    EXPECT_EQ(attacker->GetDrawingSpeed(), 1.0f) << "a negative curve value is the fastest stroke";
    kick.drawingSpeedConversion = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.5f);
    EXPECT_EQ(attacker->GetDrawingSpeed(), 0.0f);
}

TEST_F(Attackers, ShotSpeedPlacesPowerTimesDrawSpeedInTheSpeedRange) {
    const engine::Vector2 range = config->Kick().SpeedRange();
    attacker->Init(std::make_shared<TestModel>(), Player("Capital", 80));
    // The range is in km/h and the factor 0.2778 converts to m/s. With the shipped 60 to 130, a
    // power of 0.8 gives 60 + 0.8 x 70 = 116 km/h, about 32.2 m/s.
    EXPECT_NEAR(attacker->GetCurrentShotPowerValue(1.0f), (range.x + 0.8f * (range.y - range.x)) * 0.2778f,
                1e-4f);
    // Half the draw speed halves the share of the range, not the shot speed: 60 + 0.4 x 70 = 88
    // km/h.
    EXPECT_NEAR(attacker->GetCurrentShotPowerValue(0.5f), (range.x + 0.4f * (range.y - range.x)) * 0.2778f,
                1e-4f);
    attacker->Init(std::make_shared<TestModel>(), Player("Capital", 120));
    EXPECT_NEAR(attacker->GetCurrentShotPowerValue(1.0f), range.y * 0.2778f, 1e-4f) << "clamped to the top";
    // A draw speed of 0 still shoots at the bottom of the range, never at 0.
    EXPECT_NEAR(attacker->GetCurrentShotPowerValue(0.0f), range.x * 0.2778f, 1e-4f);
}

TEST_F(Attackers, CurveStatsAndTheIntroMatchsOwnStats) {
    const engine::Vector2 remap = config->Curve().curveStatReMap;
    // The curvature is mapped linearly into this range, and a stat above 100 stays at its upper
    // end.
    for (const auto& [curvature, expected] : std::vector<std::pair<int, float>>{
             {0, remap.x}, {50, remap.x + 0.5f * (remap.y - remap.x)}, {100, remap.y}, {150, remap.y}}) {
        attacker->Init(std::make_shared<TestModel>(), Player("Capital", 70, 65, curvature));
        EXPECT_NEAR(attacker->GetCurrentCurve(), expected, 1e-6f) << curvature;
    }
    attacker->introStats = {{Stat::Power, 90}, {Stat::Accuracy, 95}, {Stat::Curvature, 80}};
    auto player = Player("Capital", 10, 10, 10);
    attacker->Init(std::make_shared<TestModel>(GameModeData::GameModeType::IntroMatch), player);
    // Init writes the intro's stats into the player object it was given, so the caller's copy
    // changes as well.
    EXPECT_EQ(player->Power(), 90) << "the intro match plays with the intro's stats";
    EXPECT_NEAR(attacker->GetRawStatValue(Stat::Accuracy), 0.95f, 1e-6f);
    // This getter stays on the 0 to 100 scale, unlike GetRawStatValue, which returns a fraction.
    EXPECT_EQ(attacker->GetCharacterPowerStat(), 90.0f);
    // A new player is needed because the first one's stats were overwritten. The intro's stats are
    // still set on the attacker, which shows that the mode decides whether they apply.
    auto league = Player("Capital", 10, 10, 10);
    attacker->Init(std::make_shared<TestModel>(), league);
    EXPECT_EQ(league->Power(), 10);
    EXPECT_THROW(attacker->GetKickTargetPosition(Vector3::Zero()), std::logic_error);
}

TEST_F(Attackers, TheContainerStandsAtTheSpotFacingTheGoal) {
    std::string error;
    std::optional<GoalBuilder::Data> goal = GoalBuilder::LoadShipped(error);
    ASSERT_TRUE(goal) << error;
    // The goal has to stand before the container is placed, because the container turns towards
    // it.
    GoalBuilder::Build(*goal);
    auto* go = engine::GameObject::Create("Container");
    go->transform()->SetPosition({0.0f, 0.02f, 0.0f});
    auto* container = go->AddComponent<AttackerContainer>();
    container->modelRoot = engine::GameObject::Create("ModelRoot", go->transform())->transform();
    // The spot's height of 0.115 is not taken over. The offset and rotation that follow go to the
    // model root, so the container itself keeps facing the goal.
    container->SetPlayerPosition({6.0f, 0.115f, 10.0f}, {-0.35f, 0.0f, -0.45f}, {0.0f, 20.0f, 0.0f});
    EXPECT_TRUE(Near(go->transform()->position(), {6.0f, 0.02f, 10.0f}, 1e-5f)) << "its own height kept";
    // From (6, 0.02, 10) to the goal at (0, 0, 30), which gives a slight downward tilt from the
    // kept height.
    const Vector3 toGoal = Vector3::Normalize(Vector3(-6.0f, -0.02f, 20.0f));
    EXPECT_TRUE(Near(go->transform()->forward(), toGoal, 1e-4f));
    EXPECT_TRUE(Near(container->modelRoot->localPosition(), {-0.35f, 0.0f, -0.45f}, 1e-6f));
    EXPECT_NEAR(container->modelRoot->localEulerAngles().y, 20.0f, 1e-3f);
}

TEST_F(Attackers, AContainerLoadsItsModelOnce) {
    // The models are created from these templates, so they have to be registered before the first
    // load.
    ASSERT_TRUE(scenes::RegisterModelTemplates(harness.runtime().Service<engine::AssetCatalogue>()));
    std::string error;
    std::optional<CharacterData> characters = CharacterData::LoadShipped(error);
    ASSERT_TRUE(characters) << error;
    auto* loader = engine::GameObject::Create("Loaders")->AddComponent<CharacterLoadingManager>();
    loader->characterData = std::make_shared<const CharacterData>(*characters);
    auto* go = engine::GameObject::Create("Container");
    auto* container = go->AddComponent<AttackerContainer>();
    container->modelRoot = engine::GameObject::Create("ModelRoot", go->transform())->transform();

    const auto first = container->LoadModel("Male_Human", "main");
    // Requested before the first load is awaited and for another character, so only a shared load
    // can make both results equal.
    const auto meanwhile = container->LoadModel("Female_Human", "main");
    const engine::Ref<CharatcerSkinController> model = test_support::AwaitResult(harness, first);
    ASSERT_TRUE(model);
    EXPECT_EQ(test_support::AwaitResult(harness, meanwhile), model) << "a call during the load shares it";
    EXPECT_EQ(container->loadedModel, model);
    EXPECT_TRUE(model->transform()->IsChildOf(container->modelRoot.Get()));
    // Counting the children shows that no second model was created and then dropped.
    EXPECT_EQ(container->modelRoot->childCount(), 1);
    // The ids count only for the first successful load; a container that already holds a model
    // returns it whatever is asked for.
    const auto later = container->LoadModel("Female_Human", "opponent_alt_skin");
    ASSERT_TRUE(later.IsCompleted()) << "at once";
    EXPECT_EQ(later.Result(), model) << "other ids return the first model";
    EXPECT_EQ(container->modelRoot->childCount(), 1);

    auto* empty = engine::GameObject::Create("Empty")->AddComponent<AttackerContainer>();
    EXPECT_FALSE(test_support::AwaitResult(harness, empty->LoadModel("No_Such", "main")));
    EXPECT_FALSE(empty->loadedModel) << "a failed load leaves the container empty";
    // Lets the work still running finish before TearDown clears the templates.
    test_support::SettleWork(harness);
}

}  // namespace
