/*
 * Checks how a shot in the curve minigame is scored from the hoops the ball passes and the result
 * reported for it. CurveFixture builds a level with its hoops, Bind gives the controller a model
 * and a kick, and Fly runs the hoop count and then registers the result. A table of cases compares
 * score, banners, sounds and announcements; two further tests cover a result reported during the
 * count and the reuse of shot elements. Bind must come before any flight, since it supplies the
 * model and the kick.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "minigames/KickControllerMinigameCurve.h"

using namespace minigame_test;

namespace {

// At the 0.02 s step the wall case counts on, this is 0.4 m a step: step 25 is at z 20 and step 50
// at the goal plane, z 30.
constexpr float kSpeed = 20.0f;  // m/s along z from z = 10: the goal plane is reached at 1 s

struct HoopAt {
    int score;
    float z;
};

// A curve level of one shot element (kick spot (0, 1, 10)) and its hoops along the path, in creation order,
// with the controller bound to a model of its own.
struct CurveFixture {
    explicit CurveFixture(const std::vector<HoopAt>& hoops, int shotElements = 1) {
        // The names must be registered before the next line looks the layer up by name.
        MatchLayers::RegisterLayerNames();
        const int layer = engine::LayerMask::NameToLayer(MatchLayers::SpecialLayer_1);
        test_support::BuildScope scope;
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        level = levelObject->AddComponent<MinigameCurveLevelElement>();
        for (int s = 0; s < shotElements; ++s) {
            engine::GameObject* shotObject = engine::GameObject::Create("Shot", levelObject->transform());
            // Elements start hidden, so a visible hoop shows that the level activated its shot.
            shotObject->SetActive(false);
            auto* shot = shotObject->AddComponent<CurveShotElement>();
            engine::GameObject* spot = engine::GameObject::Create("Kick", shotObject->transform());
            // The x of the spot is the element's index, by which a test can tell which element was
            // activated.
            spot->transform()->SetPosition({static_cast<float>(s), 0.0f, 10.0f});
            shot->kickPosition = spot->transform();
            engine::GameObject* parent = engine::GameObject::Create("Hoops", shotObject->transform());
            // Only the parent is set here. The element's own hoop list, which a test reads later,
            // is filled by the game code.
            shot->multiplierParent = parent->transform();
            // Every shot element gets the same hoops at x 0, in line with the first element's kick
            // spot only.
            for (const HoopAt& at : hoops) {
                engine::GameObject* hoopObject = engine::GameObject::Create("Hoop", parent->transform());
                hoopObject->transform()->SetPosition({0.0f, 1.0f, at.z});
                auto* hoop = hoopObject->AddComponent<MultiplierElement>();
                hoop->scoreValue = at.score;
                engine::GameObject* hit = engine::GameObject::Create("Collider", hoopObject->transform());
                hit->SetLayer(layer);
                auto* sphere = hit->AddComponent<engine::SphereCollider>();
                sphere->SetRadius(0.3f);
                sphere->SetIsTrigger(true);
                hoop->collider = sphere;
            }
            level->curveShotElementsList.emplace_back(shot);
        }
        controller = engine::GameObject::Create("Controller")->AddComponent<KickControllerMinigameCurve>();
        controller->allLevels = {{MinigameTier::Tier1, level}};
    }

    // Init comes first, then the kick, whose position is taken from the activated shot. The kick
    // is shared with the controller, so a result written to it there can be read through the
    // fixture.
    void Bind() {
        model = std::dynamic_pointer_cast<MinigameCurveShotData>(ModelFor(Mode::Curve));
        controller->Init(model);
        harness.StepFrames(2);  // the sounds load
        kick = StraightShot({0.0f, 1.0f, 10.0f}, kSpeed);
        controller->kickEventData = kick;
        controller->kickEventData->kickPosition =
            level->ActivateShotAndGetKickPosition(model->currentShotCount);
        // The spot is at y 0 and the hoops are centred at y 1 with a radius of 0.3, so the start
        // is lifted to their height. This must follow the assignment above, which replaces the
        // whole vector.
        controller->kickEventData->kickPosition.y = 1.0f;
    }

    // Ball contact, then the flight frame by frame (one physics step each), a wall contact after
    // `wallAfterSteps` steps when given, the hoop count to its end, and the result.
    void Fly(ShotResult result, std::optional<int> wallAfterSteps = std::nullopt) {
        controller->PreCheckWorldCollisions();
        // The ball is at the goal plane by step 50; the limit of 80 keeps a count that never ends
        // from hanging the test.
        for (int step = 1; step <= 80 && controller->IsCountingHoops(); ++step) {
            harness.Step();
            if (wallAfterSteps && step == *wallAfterSteps) GameplayCallbacks::OnBallHitWall.NotifyAction();
        }
        // The result comes after the count here; one registered while the count is running is held
        // back, which has its own test below.
        controller->RegisterResult(result);
        harness.StepFrames(2);
    }

    std::vector<float> HoopPitches() const {
        std::vector<float> pitches;
        for (const auto& entry : engine::AudioLog::Current().ForClip("hoop")) pitches.push_back(entry.pitch);
        return pitches;
    }

    // Declared first, so the engine is up before the constructor builds objects and is taken down
    // last, after the sounds.
    engine::testing::Harness harness{kStep};
    test_support::SoundsOn sounds{MinigameSounds()};
    MinigameCurveLevelElement* level = nullptr;
    KickControllerMinigameCurve* controller = nullptr;
    std::shared_ptr<MinigameCurveShotData> model;
    std::shared_ptr<KickEventData> kick;
};

struct CurveCase {
    const char* name;
    std::vector<HoopAt> hoops;
    ShotResult result;
    std::optional<int> wallAfterSteps;
    int points;                        // added to the model's score
    std::vector<std::string> banners;  // kind:text
    std::vector<float> pitches;        // of the hoop sounds
    int successSounds;
    int failSounds;
};

std::string Good(int points) {
    return "good:[STRING_MINIGAME_CURVE_GOOD]\n +" + std::to_string(points);
}
std::string Awesome(int points) {
    return "awesome:[STRING_MINIGAME_CURVE_AWESOME]\n +" + std::to_string(points);
}
const std::string kBad = "bad:[STRING_MINIGAME_CURVE_BAD_GOAL]";

class CurveScoring : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveScoring, PointsBannersAndSounds) {
    const CurveCase& c = GetParam();
    CurveFixture scene(c.hoops);
    scene.Bind();
    Banners banners;
    Announcements announced;
    scene.Fly(c.result, c.wallAfterSteps);

    EXPECT_EQ(scene.model->score, c.points);
    EXPECT_EQ(banners.shown, c.banners);
    const std::vector<float> pitches = scene.HoopPitches();
    ASSERT_EQ(pitches.size(), c.pitches.size());
    for (std::size_t i = 0; i < pitches.size(); ++i) EXPECT_NEAR(pitches[i], c.pitches[i], 1e-5f) << i;
    const auto hoopSounds = engine::AudioLog::Current().ForClip("hoop");
    for (std::size_t i = 1; i < hoopSounds.size(); ++i)
        EXPECT_GT(hoopSounds[i].frame, hoopSounds[i - 1].frame) << "at most one hoop per physics step";
    EXPECT_EQ(engine::AudioLog::Current().CountClip("curve_success"),
              static_cast<std::size_t>(c.successSounds));
    EXPECT_EQ(engine::AudioLog::Current().CountClip("curve_fail"), static_cast<std::size_t>(c.failSounds));
    if (c.points > 0)
        EXPECT_EQ(announced.increments, std::vector<int>{c.points});
    else
        EXPECT_TRUE(announced.increments.empty());
    ASSERT_EQ(announced.shots.size(), 1u) << "one result record per shot";
    EXPECT_EQ(announced.shots.front().shotResult, c.result);
    // The record carries the count from before this shot, 0, while the model has already moved on
    // to 1.
    EXPECT_EQ(announced.shots.front().round, 0) << "shots registered before this one";
    EXPECT_EQ(scene.model->currentShotCount, 1);
    EXPECT_EQ(scene.kick->ShotResult, std::optional<ShotResult>(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveScoring,
    ::testing::Values(
        CurveCase{"NoHoopIsOnePoint", {}, ShotResult::Goal, std::nullopt, 1, {Good(1)}, {}, 1, 0},
        CurveCase{"TwoAndThreeAreAwesome",
                  {{2, 15.0f}, {3, 22.0f}},
                  ShotResult::Goal,
                  std::nullopt,
                  5,
                  {Awesome(5)},
                  {1.0f, 1.1f},
                  1,
                  0},
        CurveCase{"ExactlyFourIsGood",
                  {{4, 20.0f}},
                  ShotResult::AmazingGoal,
                  std::nullopt,
                  4,
                  {Good(4)},
                  {1.0f},
                  1,
                  0},
        CurveCase{"HoopsThenAMissAddNothing",
                  {{2, 15.0f}, {3, 22.0f}},
                  ShotResult::Miss,
                  std::nullopt,
                  0,
                  {kBad},
                  {1.0f, 1.1f},
                  0,
                  1},
        // The wall at z 20 (step 25): the hoop behind it is not counted.
        CurveCase{
            "AWallStopsTheCount", {{2, 15.0f}, {3, 25.0f}}, ShotResult::Goal, 25, 2, {Good(2)}, {1.0f}, 1, 0},
        // The second hoop is made first: where both are touched the first collider found is its own, one
        // prediction (0.01 s) after the other hoop's first.
        CurveCase{"TwoHoopsInOneStepCountInTwo",
                  {{2, 20.1f}, {1, 19.9f}},
                  ShotResult::Goal,
                  std::nullopt,
                  3,
                  {Good(3)},
                  {1.0f, 1.1f},
                  1,
                  0},
        CurveCase{"PastTheGoalPlaneIsNotCounted",
                  {{3, 30.6f}},
                  ShotResult::Goal,
                  std::nullopt,
                  1,
                  {Good(1)},
                  {},
                  1,
                  0},
        CurveCase{"ANegativeSumAddsNothingAndSaysNothing",
                  {{-3, 20.0f}},
                  ShotResult::Goal,
                  std::nullopt,
                  0,
                  {},
                  {1.0f},
                  0,
                  0}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

TEST(CurveLevel, AResultBeforeTheHoopCountsLastStepStillCountsTheHoop) {
    // A hoop just before the goal plane, and the outcome reported while its count is still running.
    CurveFixture scene({{3, 29.6f}});
    scene.Bind();
    scene.controller->PreCheckWorldCollisions();
    // Forty steps of 0.4 m bring the ball to z 26, short of the hoop's near side at 29.3.
    scene.harness.StepFrames(40);
    ASSERT_TRUE(scene.controller->IsCountingHoops());
    scene.controller->RegisterResult(ShotResult::Goal);
    EXPECT_EQ(scene.model->currentShotCount, 0) << "the record waits for the count";
    // Step 60 is 1.2 s into the flight, past the goal plane at 1 s, so the count has ended and the
    // held result goes through with the hoop's 3 points.
    scene.harness.StepFrames(20);
    EXPECT_FALSE(scene.controller->IsCountingHoops());
    EXPECT_EQ(scene.model->score, 3);
    EXPECT_EQ(scene.model->currentShotCount, 1);
}

TEST(CurveLevel, TheEleventhShotUsesTheFirstElementWithItsHoopsWholeAgain) {
    CurveFixture scene({{2, 20.0f}}, 10);
    scene.Bind();
    // The raw pointer is kept for the whole test: the hoop has to be revived in place, not
    // replaced by a new one.
    MultiplierElement* firstHoop = scene.level->curveShotElementsList[0]->multiplierElementsList.at(0).Get();
    ASSERT_NE(firstHoop, nullptr);
    EXPECT_TRUE(firstHoop->gameObject()->activeSelf()) << "shot 0 is shown";
    EXPECT_FALSE(
        scene.level->curveShotElementsList[1]->multiplierElementsList.at(0)->gameObject()->activeSelf());
    scene.Fly(ShotResult::Goal);
    scene.harness.StepFrames(30);  // the hit animation ends and hides the hoop
    EXPECT_FALSE(firstHoop->gameObject()->activeSelf());
    EXPECT_FALSE(firstHoop->collider->gameObject()->activeSelf() &&
                 firstHoop->gameObject()->activeInHierarchy());

    for (int shot = 1; shot < 10; ++shot) {
        const Vector3 spot = scene.level->ActivateShotAndGetKickPosition(shot);
        EXPECT_FLOAT_EQ(spot.x, static_cast<float>(shot));
    }
    // There are ten elements, so index 10 wraps to 10 % 10 = 0.
    const Vector3 eleventh = scene.level->ActivateShotAndGetKickPosition(10);
    EXPECT_FLOAT_EQ(eleventh.x, 0.0f) << "the shots repeat from the first";
    EXPECT_TRUE(firstHoop->gameObject()->activeSelf());
    EXPECT_TRUE(firstHoop->collider->gameObject()->activeSelf()) << "its collider is back";
    // The remembered size must still be 1. If activation stored the size left by the hit
    // animation, the hoop would come back at the wrong scale.
    EXPECT_NEAR(firstHoop->initialScale.x, 1.0f, 1e-6f);
    EXPECT_NEAR(firstHoop->transform()->localScale().x, 1.0f, 1e-6f) << "its size is back";
}

}  // namespace
