/*
 * Checks how the power minigame scores a shot: which boxes it breaks, when a slow ball is thrown
 * back, and which banners, sounds and results follow. PowerFixture builds a small level in code,
 * Bind connects the controller to a model, and Fly plays one complete shot through the controller
 * and the gameplay callbacks. Bind has to come before Fly, and recorders are created between the
 * two so that they see only the shot. The remaining tests cover the choice of kick spot, the speed
 * text and the force field's reactions.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "minigames/KickControllerMinigamePower.h"
#include "minigames/MinigameSpeedText.h"
#include "minigames/PowerScoreBox.h"
#include "scenes/minigames/MinigameLevelsBuilder.h"

using namespace minigame_test;

namespace {

// Speed range 0..100 km/h and a threshold of 72 percent: 72 km/h, 20 m/s.
constexpr float kThresholdSpeed = 20.0f;

// Only x and z vary; the fixture puts each box at height 1, the height at which Fly sends the
// ball.
struct BoxAt {
    float x;
    float z;
};

// A power level (speed range 0..100 km/h, threshold 72 %) with score boxes of 0.6 m on the way, the
// controller bound to a model of its own.
struct PowerFixture {
    explicit PowerFixture(const std::vector<BoxAt>& boxes,
                          std::vector<Vector3> spots = {{0.0f, 0.0f, 10.0f}}) {
        // The names must be registered before the lookup on the next line, which finds the layer
        // by name.
        MatchLayers::RegisterLayerNames();
        const int layer = engine::LayerMask::NameToLayer(MatchLayers::SpecialLayer_1);
        test_support::BuildScope scope;
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        level = levelObject->AddComponent<MinigamePowerLevelElement>();
        auto kickConfig = std::make_shared<ConfigBallKick>();
        // With a range of 0 to 100 the percentage and the speed in km/h are the same number, which
        // keeps the threshold of 72 easy to follow.
        kickConfig->m_speedRange = {0.0f, 100.0f};
        level->configKick = kickConfig;
        level->forceFieldPowerThreshold = 72;
        engine::GameObject* spotParent = engine::GameObject::Create("Spots", levelObject->transform());
        for (const Vector3& spot : spots)
            engine::GameObject::Create("Spot", spotParent->transform())->transform()->SetPosition(spot);
        level->kickPositionsParent = spotParent->transform();
        engine::GameObject* boxParent = engine::GameObject::Create("Boxes", levelObject->transform());
        for (const BoxAt& at : boxes) {
            engine::GameObject* boxObject = engine::GameObject::Create("Box", boxParent->transform());
            boxObject->transform()->SetPosition({at.x, 1.0f, at.z});
            boxObject->SetLayer(layer);
            auto* collider = boxObject->AddComponent<engine::BoxCollider>();
            collider->SetSize({0.6f, 0.6f, 0.6f});
            // The boxes are triggers, so they can be detected without acting as solid obstacles.
            collider->SetIsTrigger(true);
            auto* box = boxObject->AddComponent<PowerScoreBox>();
            box->animator = boxObject->AddComponent<engine::Animator>();
            box->animator->SetRuntimeAnimatorController(MinigameLevelsBuilder::ScoreBoxAnimatorController());
            box->hitCollider = collider;
            // Boxes are kept in the order of the constructor's list, so index 0 in a test is the
            // first BoxAt it passed.
            this->boxes.push_back(box);
        }
        level->scoreBoxesParent = boxParent->transform();
        controller = engine::GameObject::Create("Controller")->AddComponent<KickControllerMinigamePower>();
        // Only Tier1 has a level, which fits the default tier of ModelFor; a model of another tier
        // would find no entry here.
        controller->allLevels = {{MinigameTier::Tier1, level}};
    }

    // Kept apart from the constructor so that a test can still alter the controller first, as the
    // force field test does.
    void Bind() {
        model = std::dynamic_pointer_cast<MinigamePowerShotData>(ModelFor(Mode::Power));
        controller->Init(model);
        harness.StepFrames(2);  // the sounds load
    }

    // Ball contact at the speed, the resolver and the box check through the flight, then the end of the path.
    void Fly(float speed) {
        // The shot starts at x = 0, y = 1, z = 10, so it passes through boxes at x = 0 and misses
        // those at x = 3, whose near side is at 2.7.
        kick = StraightShot({0.0f, 1.0f, 10.0f}, speed);
        controller->kickEventData = kick;
        // The check is started before the resolver and the first step, so the loop below finds it
        // already running.
        controller->PreCheckWorldCollisions();
        controller->StartRoutine(controller->BallMovementResolver());
        // The loop ends as soon as the controller stops checking. The cap of 120 steps, 2.4 s,
        // keeps a check that does not finish from hanging the test.
        for (int step = 0; step < 120 && controller->IsCheckingBoxes(); ++step) harness.Step();
        // No real ball flies here, so the end of the path is announced by hand. The two frames
        // after it give the controller time to finish its work.
        GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
        harness.StepFrames(2);
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members.
    engine::testing::Harness harness{kStep};
    test_support::SoundsOn sounds{MinigameSounds()};
    MinigamePowerLevelElement* level = nullptr;
    std::vector<PowerScoreBox*> boxes;
    KickControllerMinigamePower* controller = nullptr;
    std::shared_ptr<MinigamePowerShotData> model;
    std::shared_ptr<KickEventData> kick;
};

// One row of the scoring table. Speed is in metres per second, and banners is the complete
// expected list in order, so an extra banner fails the case as well.
struct PowerCase {
    const char* name;
    std::vector<BoxAt> boxes;
    float speed;
    ShotResult result;
    int points;
    std::vector<std::string> banners;
    int boxSounds;
    int failSounds;
};

// The two failures are told apart by text: bad aim when no box was touched, bad swipe when a box
// threw the ball back.
const std::string kBadAim = "bad:[STRING_MINIGAME_POWER_BAD_AIM]";
const std::string kBadSwipe = "bad:[STRING_MINIGAME_POWER_BAD_SWIPE]";

class PowerScoring : public ::testing::TestWithParam<PowerCase> {};

TEST_P(PowerScoring, PointsBannersAndResult) {
    const PowerCase& c = GetParam();
    PowerFixture scene(c.boxes);
    scene.Bind();
    // Created after Bind, so anything announced during set-up is left out of the expected lists.
    Banners banners;
    Announcements announced;
    scene.Fly(c.speed);

    EXPECT_EQ(scene.model->score, c.points);
    EXPECT_EQ(banners.shown, c.banners);
    // Builds a list of ones as long as the score: 3 points expect {1, 1, 1}, and 0 points expect
    // an empty list.
    EXPECT_EQ(std::vector<int>(static_cast<std::size_t>(c.points), 1), announced.increments)
        << "one point a box";
    EXPECT_EQ(engine::AudioLog::Current().CountClip("box"), static_cast<std::size_t>(c.boxSounds));
    EXPECT_EQ(engine::AudioLog::Current().CountClip("box_fail"), static_cast<std::size_t>(c.failSounds));
    const auto boxSounds = engine::AudioLog::Current().ForClip("box");
    // Starts at the second sound and compares neighbours, so cases with no sound or one sound pass
    // without a comparison.
    for (std::size_t i = 1; i < boxSounds.size(); ++i)
        EXPECT_GT(boxSounds[i].frame, boxSounds[i - 1].frame) << "at most one box per physics step";
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(announced.shots.size(), 1u);
    EXPECT_EQ(announced.shots.front().shotResult, c.result);
    EXPECT_EQ(scene.model->currentShotCount, 1);
    scene.controller->OnKickComplete();
    EXPECT_EQ(scene.controller->roundScore, 0) << "the next shot starts from nothing";
}

// The speeds lie around the 20 m/s limit: 15 m/s is 54 km/h and too slow, 20 m/s is exactly 72
// km/h and passes, 25 m/s is 90 km/h. In the three-box case the boxes are 0.6 m deep and 0.7 m
// apart, leaving gaps of 0.1 m, while the ball covers 0.5 m per step.
INSTANTIATE_TEST_SUITE_P(
    Cases, PowerScoring,
    ::testing::Values(
        PowerCase{"AtTheThresholdIsNotRepelled",
                  {{0.0f, 20.0f}},
                  kThresholdSpeed,
                  ShotResult::Goal,
                  1,
                  {"good:[STRING_MINIGAME_POWER_GOOD]\n +1"},
                  1,
                  0},
        PowerCase{"ThreeBoxesOnePerStep",
                  {{0.0f, 20.0f}, {0.0f, 20.7f}, {0.0f, 21.4f}},
                  25.0f,
                  ShotResult::Goal,
                  3,
                  {"awesome:[STRING_MINIGAME_POWER_AWESOME]\n +3"},
                  3,
                  0},
        PowerCase{"NoBoxIsAGoalWithTheBadAim", {{3.0f, 20.0f}}, 25.0f, ShotResult::Goal, 0, {kBadAim}, 0, 0},
        PowerCase{"SlowIntoABoxIsThrownBack",
                  {{0.0f, 20.0f}, {0.0f, 24.0f}},
                  15.0f,
                  ShotResult::WallHit,
                  0,
                  {kBadSwipe},
                  0,
                  1},
        PowerCase{"SlowPastTheBoxesIsAGoal", {{3.0f, 20.0f}}, 15.0f, ShotResult::Goal, 0, {kBadAim}, 0, 0}),
    [](const ::testing::TestParamInfo<PowerCase>& info) { return std::string(info.param.name); });

// The second box stands behind the first on the same line, so its untouched animator shows that
// the flight ended at the first one.
TEST(PowerMinigame, ARepellingBoxFailsAndStaysTheOthersAreUntouched) {
    PowerFixture scene({{0.0f, 20.0f}, {0.0f, 24.0f}});
    scene.Bind();
    scene.Fly(15.0f);
    const int fail = engine::Animator::StringToHash("Fail");
    const int explode = engine::Animator::StringToHash("Explode");
    EXPECT_EQ(scene.boxes[0]->animator->TriggerCount(fail), 1);
    EXPECT_EQ(scene.boxes[0]->animator->TriggerCount(explode), 0);
    EXPECT_EQ(scene.boxes[1]->animator->TriggerCount(fail), 0);
    // These 30 frames last 0.6 s, longer than the 0.35 s after which a broken box goes, so a box
    // wrongly marked as broken would be missing by now.
    scene.harness.StepFrames(30);
    EXPECT_EQ(scene.level->ScoreBoxRemainingCount(), 2) << "no box was broken";
}

TEST(PowerMinigame, BrokenBoxesGoAfterTheirAnimation) {
    // The second box is 3 m to the side and out of the ball's way, so exactly one of the two
    // should remain.
    PowerFixture scene({{0.0f, 20.0f}, {3.0f, 20.0f}});
    scene.Bind();
    scene.Fly(25.0f);
    EXPECT_EQ(scene.boxes[0]->animator->TriggerCount(engine::Animator::StringToHash("Explode")), 1);
    scene.harness.StepFrames(30);  // 0.35 s
    EXPECT_EQ(scene.level->ScoreBoxRemainingCount(), 1);
}

TEST(PowerMinigame, KickSpots) {
    {
        PowerFixture one({}, {{2.0f, 0.0f, 11.0f}});
        one.Bind();
        for (int shot = 0; shot < 4; ++shot) {
            // The shot is built from the origin, so the expected position can only appear if the
            // controller overwrote it.
            one.controller->kickEventData = StraightShot({}, 20.0f);
            one.controller->AssignPositionsInKickData();
            EXPECT_EQ(one.controller->kickEventData->kickPosition, Vector3(2.0f, 0.0f, 11.0f))
                << "a single spot";
        }
    }
    // Two of three spots share a place: the draw never repeats a place and never hangs.
    PowerFixture shared({}, {{-2.0f, 0.0f, 11.0f}, {-2.0f, 0.0f, 11.0f}, {3.0f, 0.0f, 12.0f}});
    shared.Bind();
    // Starts from the spot the controller already holds after Bind, so the first draw is checked
    // against it as well.
    Vector3 previous = shared.controller->lastSelectedPos;
    for (int shot = 0; shot < 12; ++shot) {
        shared.controller->kickEventData = StraightShot({}, 20.0f);
        shared.controller->AssignPositionsInKickData();
        const Vector3 spot = shared.controller->kickEventData->kickPosition;
        // Positions are compared, not indices: moving from the first spot to the second would
        // count as a repeat, because both are at x = -2.
        EXPECT_FALSE(spot == previous) << "shot " << shot;
        previous = spot;
    }
    // All spots in one place: that place, every time.
    PowerFixture same({}, {{1.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 10.0f}});
    same.Bind();
    for (int shot = 0; shot < 3; ++shot) {
        same.controller->kickEventData = StraightShot({}, 20.0f);
        same.controller->AssignPositionsInKickData();
        EXPECT_EQ(same.controller->kickEventData->kickPosition, Vector3(1.0f, 0.0f, 10.0f));
    }
}

// The flag selects metric output. Without it the value is converted, 100 x 0.6214 = 62.1, and the
// mph unit replaces the suffix passed in; with it the suffix is appended exactly as given.
TEST(PowerMinigame, SpeedTexts) {
    EXPECT_EQ(MinigameSpeedText::Format(100.0f, false, " km/h"), "62.1 mph");
    EXPECT_EQ(MinigameSpeedText::Format(72.0f, true, " km/h"), "72.0 km/h");
    EXPECT_EQ(MinigameSpeedText::Format(72.0f, true, " km / h"), "72.0 km / h");
}

TEST(PowerMinigame, TheForceFieldIsGivenTheLevelsThreshold) {
    PowerFixture scene({{0.0f, 20.0f}});
    ForcefieldPowerRepeler* field = nullptr;
    {
        test_support::BuildScope scope;
        field = engine::GameObject::Create("Field")->AddComponent<ForcefieldPowerRepeler>();
        field->animator = field->gameObject()->AddComponent<engine::Animator>();
        field->animator->SetRuntimeAnimatorController(MinigameLevelsBuilder::ForceFieldAnimatorController());
    }
    // Assigned before Bind, because the threshold is expected to have reached the field once the
    // controller is initialised.
    scene.controller->forceField = field;
    scene.Bind();
    EXPECT_FLOAT_EQ(field->forceFieldSpeedThreshold, 72.0f);
    const int passed = engine::Animator::StringToHash("ForceFieldPassed");
    auto slow = StraightShot({}, 15.0f);
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(slow);
    EXPECT_EQ(field->animator->TriggerCount(passed), 0) << "a slow shot does not read as passed";
    GameplayCallbacks::OnBallHitWall.NotifyAction();
    EXPECT_EQ(field->animator->TriggerCount(engine::Animator::StringToHash("ForceFieldDenied")), 1);
    // Exactly 72 km/h counts as passed, the same inclusive limit as in the scoring cases. The slow
    // shot added nothing, so the total is 1.
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(StraightShot({}, kThresholdSpeed));
    EXPECT_EQ(field->animator->TriggerCount(passed), 1);
}

}  // namespace
