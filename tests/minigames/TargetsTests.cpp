/*
 * Plays kicks at targets through the controller and checks the score, banner, sound and next kick
 * spot, then checks which explosion a hit shows. TargetsFixture builds level, ball and controller;
 * Bind gives the controller its model, and Fly runs a straight shot through the target check
 * before it reports the outcome. Bind has to come before Fly, while targets may be made before or
 * after Bind. The events belong to no fixture and outlive each test, so a test that registers a
 * callback also removes it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "minigames/KickControllerMinigameTargets.h"
#include "minigames/MinigameTargetsSpawner.h"
#include "minigames/TargetBallExplosionOnGoal.h"
#include "minigames/TargetElement.h"
#include "scenes/match/BallBuilder.h"
#include "scenes/match/StandInBallGearModels.h"

using namespace minigame_test;

namespace {

// One target to place. The radius is the distance from its centre to its single extent point, and
// cases that leave it out get 0.4.
struct TargetAt {
    TargetType type;
    Vector3 position;
    float radius = 0.4f;
};

// The name is what banners show in brackets: Common gives "good:[NAME_COMMON]". Any type other
// than Common or Corner falls through to NAME_CENTER.
TargetTypeDefinition Kind(TargetType type, int score) {
    TargetTypeDefinition definition;
    definition.type = type;
    definition.score = score;
    definition.name = type == TargetType::Common   ? "NAME_COMMON"
                      : type == TargetType::Corner ? "NAME_CORNER"
                                                   : "NAME_CENTER";
    return definition;
}

// A still target of one extent point, not made by a spawner.
TargetElement* MakeTarget(const TargetAt& at, const TargetTypeDefinition& kind) {
    // Made without a parent, so targets stand in the scene in the order a test creates them. The
    // case with two targets at one place depends on that order.
    engine::GameObject* object = engine::GameObject::Create("Target");
    object->transform()->SetPosition(at.position);
    auto* target = object->AddComponent<TargetElement>();
    target->movementRoot = object->transform();
    engine::GameObject* extent = engine::GameObject::Create("Extent", object->transform());
    // The offset is local: a target at (0, 1, 29) with radius 0.4 gets its extent point at (0.4,
    // 1, 29).
    extent->transform()->SetLocalPosition({at.radius, 0.0f, 0.0f});
    target->targetExtents.emplace_back(extent->transform());
    target->Init(nullptr, kind, nullptr);
    return target;
}

// A targets level (kinds Common 1, Corner 2, Center 3; kick spots at x -2 and 2) with the shipped ball, the
// controller bound to a model, and targets placed by the test.
struct TargetsFixture {
    TargetsFixture() {
        // All objects of the fixture are created inside this scope, which closes with the
        // constructor, before Bind steps the first frame.
        test_support::BuildScope scope;
        std::string error;
        std::optional<BallBuilder::Data> data = BallBuilder::LoadShipped(error);
        // If the shipped data does not load, the ball is built from default data instead.
        ball =
            BallBuilder::Build(data.value_or(BallBuilder::Data{}), std::make_shared<StandInBallGearModels>());
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        level = levelObject->AddComponent<MinigameTargetsLevel>();
        // Tests look a kind up with DefinitionOf and dereference the result, so every type a case
        // uses needs an entry here.
        level->targetDefinitions = {Kind(TargetType::Common, 1), Kind(TargetType::Corner, 2),
                                    Kind(TargetType::Center, 3)};
        level->missedText = "MISSED";
        engine::GameObject* spots = engine::GameObject::Create("Spots", levelObject->transform());
        // Two spots are needed because a scoring shot is expected to move the kick to a different
        // one. Shots start midway between them, at x 0.
        for (float x : {-2.0f, 2.0f})
            engine::GameObject::Create("Spot", spots->transform())
                ->transform()
                ->SetPosition({x, 0.0f, 10.0f});
        level->kickPositionsParent = spots->transform();
        controller = engine::GameObject::Create("Controller")->AddComponent<KickControllerMinigameTargets>();
        controller->allLevels = {{MinigameTier::Tier1, level}};
    }

    // Kept apart from the constructor so that a test can place targets before the controller is
    // initialised. The model stays in the fixture because the tests read the score and shot count
    // from it.
    void Bind() {
        model = ModelFor(Mode::Targets);
        controller->Init(model);
        harness.StepFrames(2);  // the sounds load
    }

    // A straight flight along z at the speed, predictions `spacing` apart, the ball moved along it each
    // physics step; the outcome reported at the end of the path.
    void Fly(ShotResult result, float speed = 20.0f, float spacing = 0.05f, float endZ = kGoalZ + 1.0f) {
        // The path keeps x 0 and y 1, so it runs straight through the centre of a target at (0, 1,
        // z) and passes one at x 2 at a distance of 2, far outside its 0.4 radius.
        const Vector3 from(0.0f, 1.0f, 10.0f);
        kick = StraightShot(from, speed, spacing, endZ);
        // The controller gets event data tied to the fixture's own ball. The path and the time to
        // the goal plane are taken over from the straight shot, and the power is the speed.
        auto real = std::make_shared<KickEventData>(ball->physicsController, ball->splineController);
        real->SpinePredictionsList = kick->SpinePredictionsList;
        real->TimeToGoalPlane = kick->TimeToGoalPlane;
        real->Power = speed;
        kick = real;
        // The shot must be set before PreCheckWorldCollisions, which starts the check that the
        // loop below waits for.
        controller->kickEventData = kick;
        engine::Transform* ballNode = ball->PhysicsController()->BallTransform();
        ballNode->SetPosition(from);
        controller->PreCheckWorldCollisions();
        float t = 0.0f;
        // Ends when the target check finishes by itself; the 400 steps only bound the loop if it
        // never does.
        for (int step = 0; step < 400 && controller->checkTargetCollisionRunning.IsRunning(); ++step) {
            t += kStep;
            // The place is worked out from the start and the total time, so nothing the physics
            // step does to the ball adds up. At speed 20 the ball reaches z 29 after 0.95 s, at
            // speed 10 it reaches z 15 after 0.5 s.
            ballNode->SetPosition(from + Vector3(0.0f, 0.0f, speed * t));
            harness.Step();
        }
        // Reported only after the check has ended, so a target touched on the way is already known
        // when the result arrives. That order is what lets a Miss still score.
        controller->RegisterResult(result);
        // Tests remove their callbacks right after Fly, so the start of the next turn has to fall
        // within these two frames.
        harness.StepFrames(2);
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the other members. The raw pointers below are not deleted by the fixture.
    engine::testing::Harness harness{kStep};
    test_support::SoundsOn sounds{MinigameSounds()};
    BallController* ball = nullptr;
    MinigameTargetsLevel* level = nullptr;
    KickControllerMinigameTargets* controller = nullptr;
    std::shared_ptr<MinigameGameModeData> model;
    std::shared_ptr<KickEventData> kick;
};

// One shot and all it should cause. The points are checked twice, against the model's score and
// against the score in the result event, which agree because each case plays a single shot.
struct TargetsCase {
    const char* name;
    std::vector<TargetAt> targets;
    ShotResult result;
    float speed;
    float spacing;
    int points;
    int hitTarget;  // index of the target hit, -1 for none
    std::vector<std::string> banners;
    const char* sound;
};

class TargetsScoring : public ::testing::TestWithParam<TargetsCase> {};

TEST_P(TargetsScoring, PointsBannersSoundAndSpot) {
    const TargetsCase& c = GetParam();
    TargetsFixture scene;
    std::vector<TargetElement*> targets;
    {
        test_support::BuildScope scope;
        for (const TargetAt& at : c.targets)
            targets.push_back(MakeTarget(at, *scene.level->DefinitionOf(at.type)));
    }
    scene.Bind();
    // Read after Bind and before the shot, as the shot itself may change it.
    const engine::Transform* spotBefore = scene.level->KickPosition.Get();
    Banners banners;
    Announcements announced;
    std::vector<TargetShotResult> results;
    // The callback writes to a local vector, so it must be gone before the test returns. The
    // vector's address serves as its key.
    KickControllerMinigameTargets::TargetShotResultEvent.Register(
        DelegateCallback<const TargetShotResult&>::Keyed(
            &results, [&results](const TargetShotResult& r) { results.push_back(r); }));
    int turnsStarted = 0;
    GameplayCallbacks::OnStartTurnMinigame.Register(
        DelegateCallback<>::Keyed(&turnsStarted, [&] { ++turnsStarted; }));
    scene.Fly(c.result, c.speed, c.spacing);
    // The empty lambda is never meant to run: the key alone picks the callback to remove.
    KickControllerMinigameTargets::TargetShotResultEvent.Unregister(
        DelegateCallback<const TargetShotResult&>::Keyed(&results, [](const TargetShotResult&) {}));
    GameplayCallbacks::OnStartTurnMinigame.Unregister(DelegateCallback<>::Keyed(&turnsStarted, [] {}));

    EXPECT_EQ(scene.model->score, c.points);
    EXPECT_EQ(banners.shown, c.banners);
    EXPECT_EQ(engine::AudioLog::Current().CountClip(c.sound), 1u) << c.sound;
    // Asserted rather than expected, because front() on an empty vector is undefined.
    ASSERT_EQ(results.size(), 1u);
    // Success means a target was hit, not that the ball went in: a Goal that touches no target
    // gives false and 0 points.
    EXPECT_EQ(results.front().success, c.hitTarget >= 0);
    EXPECT_EQ(results.front().score, c.points);
    ASSERT_EQ(announced.shots.size(), 1u);
    // The announced result is the one passed to Fly, even when a target changes its worth: a Miss
    // that scores 3 is still announced as a Miss.
    EXPECT_EQ(announced.shots.front().shotResult, c.result);
    EXPECT_EQ(turnsStarted, 1) << "the next round's timer";
    if (c.points > 0)
        EXPECT_NE(scene.level->KickPosition.Get(), spotBefore) << "a scoring shot moves the spot";
    else
        EXPECT_EQ(scene.level->KickPosition.Get(), spotBefore) << "a miss keeps the spot";
    scene.harness.StepFrames(40);  // the hit animation, 0.3 s
    // The hit target ends at three times its size and the others keep theirs. With two targets at
    // one place, index 0 ends at 3 and index 1 stays at 1. The cast lets the index be compared
    // with -1.
    for (std::size_t i = 0; i < targets.size(); ++i)
        EXPECT_NEAR(targets[i]->transform()->localScale().x, static_cast<int>(i) == c.hitTarget ? 3.0f : 1.0f,
                    1e-4f)
            << "target " << i;
}

// The spacing is in seconds. At speed 10, predictions 0.05 s apart lie 0.5 apart along z, so a
// window opening at the fourth from the end covers just the last 1.5, and a crossing at z 15 comes
// too early. With 1.5 s between them they lie 15 apart, the window opens at the start, and the
// same crossing counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetsScoring,
    ::testing::Values(
        TargetsCase{"TwoTargetsTouchedScoreTheFirstInSceneOrder",
                    {{TargetType::Common, {0.0f, 1.0f, 29.0f}}, {TargetType::Center, {0.0f, 1.0f, 29.0f}}},
                    ShotResult::Goal,
                    20.0f,
                    0.05f,
                    1,
                    0,
                    {"good:[NAME_COMMON]\n+1"},
                    "score_1"},
        TargetsCase{"AHitThenAMissStillScores",
                    {{TargetType::Center, {0.0f, 1.0f, 29.0f}}},
                    ShotResult::Miss,
                    20.0f,
                    0.05f,
                    3,
                    0,
                    {"awesome:[NAME_CENTER]\n+3"},
                    "score_2"},
        TargetsCase{"ACornerIsVeryGood",
                    {{TargetType::Corner, {0.0f, 1.0f, 29.0f}}},
                    ShotResult::Goal,
                    20.0f,
                    0.05f,
                    2,
                    0,
                    {"very good:[NAME_CORNER]\n+2"},
                    "score_2"},
        TargetsCase{"NoTargetIsTheMissedText",
                    {{TargetType::Common, {2.0f, 1.0f, 29.0f}}},
                    ShotResult::Goal,
                    20.0f,
                    0.05f,
                    0,
                    -1,
                    {"bad:[MISSED]"},
                    "box_fail"},
        // A slow, long flight: the window opens at the fourth prediction from the end, well past z 15.
        TargetsCase{"AnEarlyCrossingOnASlowShotIsNoHit",
                    {{TargetType::Common, {0.0f, 1.0f, 15.0f}}},
                    ShotResult::Goal,
                    10.0f,
                    0.05f,
                    0,
                    -1,
                    {"bad:[MISSED]"},
                    "box_fail"},
        // Two predictions only: the window opens at the first.
        TargetsCase{"AShortPathIsTestedFromItsStart",
                    {{TargetType::Common, {0.0f, 1.0f, 15.0f}}},
                    ShotResult::Goal,
                    10.0f,
                    1.5f,
                    1,
                    0,
                    {"good:[NAME_COMMON]\n+1"},
                    "score_1"}),
    [](const ::testing::TestParamInfo<TargetsCase>& info) { return std::string(info.param.name); });

// Each shot's points add to the game's: a 1-point hit, then a 2-point one, reach a target of 3.
TEST(TargetsMinigame, TwoHitsAddUpToAWin) {
    TargetsFixture scene;
    scene.Bind();
    // Changed on the model the controller already holds. The first hit gives 1, which is short of
    // 3, so the game is still open for the second, and 1 + 2 = 3 wins it.
    scene.model->targetScore = 3;
    for (const TargetType type : {TargetType::Common, TargetType::Corner}) {
        {
            test_support::BuildScope scope;
            // Both targets use the same place. The first has to be gone before the second is made,
            // or the next shot could touch it again.
            MakeTarget({type, {0.0f, 1.0f, 29.0f}}, *scene.level->DefinitionOf(type));
        }
        scene.Fly(ShotResult::Goal);
        scene.harness.StepFrames(40);  // the hit target grows and leaves
    }
    EXPECT_EQ(scene.model->score, 3);
    EXPECT_TRUE(scene.model->IsMinigameWon());
    EXPECT_TRUE(scene.model->IsGameFinished());
}

TEST(TargetsMinigame, ATimeOutIsAMissThatKeepsTheSpotAndStartsTheNextRoundAtOnce) {
    TargetsFixture scene;
    scene.Bind();
    const engine::Transform* spot = scene.level->KickPosition.Get();
    scene.controller->kickEventData = StraightShot({0.0f, 1.0f, 10.0f}, 20.0f);
    // Holding the old data keeps it alive, so new data cannot land at the same address and the
    // comparison below is reliable.
    const auto turn = scene.controller->kickEventData;
    Banners banners;
    Announcements announced;
    int turnsStarted = 0;
    GameplayCallbacks::OnStartTurnMinigame.Register(
        DelegateCallback<>::Keyed(&turnsStarted, [&] { ++turnsStarted; }));
    // No frame is stepped after this call, so everything checked below has to happen inside it.
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    GameplayCallbacks::OnStartTurnMinigame.Unregister(DelegateCallback<>::Keyed(&turnsStarted, [] {}));
    ASSERT_EQ(announced.shots.size(), 1u);
    EXPECT_EQ(announced.shots.front().shotResult, ShotResult::TimeOut);
    EXPECT_EQ(banners.shown, std::vector<std::string>{"bad:[MISSED]"});
    EXPECT_EQ(engine::AudioLog::Current().CountClip("box_fail"), 1u);
    EXPECT_EQ(scene.level->KickPosition.Get(), spot);
    EXPECT_EQ(turnsStarted, 1);
    EXPECT_NE(scene.controller->kickEventData, turn)
        << "the next turn is set up without the end-of-shot delay";
    // A time-out uses up a shot like a kick does.
    EXPECT_EQ(scene.model->currentShotCount, 1);
}

TEST(TargetsMinigame, ATimeOutDuringTheTargetCheckIsIgnored) {
    TargetsFixture scene;
    scene.Bind();
    Announcements announced;
    scene.controller->kickEventData = StraightShot({0.0f, 1.0f, 10.0f}, 20.0f);
    // Starts the check without stepping a frame, so it is still running when the time-out comes.
    // The shot in flight then decides the turn, and the time-out announces nothing.
    scene.controller->PreCheckWorldCollisions();
    ASSERT_TRUE(scene.controller->checkTargetCollisionRunning.IsRunning());
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    EXPECT_TRUE(announced.shots.empty());
}

// Raises the events by hand, with no controller or level: the effects component needs only the
// result and the start of the next turn.
TEST(TargetsMinigame, TheExplosionFollowsTheKind) {
    engine::testing::Harness harness{kStep};
    TargetBallExplosionOnGoal* effects = nullptr;
    {
        test_support::BuildScope scope;
        effects = engine::GameObject::Create("Effects")->AddComponent<TargetBallExplosionOnGoal>();
        // The order fixes the indices used by shown: 0 is the Goal explosion, 1 the AmazingGoal
        // one.
        for (auto type : {ShotResult::Goal, ShotResult::AmazingGoal}) {
            engine::GameObject* particles = engine::GameObject::Create("Explosion");
            // Starts hidden, so an active object later on can only have been switched on by the
            // effects component.
            particles->SetActive(false);
            TargetBallExplosionOnGoal::GoalScoredEffects effect;
            effect.goalType = type;
            effect.explosion = particles->AddComponent<engine::ParticleSystem>();
            effects->goalScoredEffectsList.push_back(effect);
        }
    }
    const auto shown = [&](std::size_t i) {
        return effects->goalScoredEffectsList[i].explosion->gameObject()->activeSelf();
    };
    // A Common hit shows the plain goal explosion, while the Corner hit below shows the amazing
    // one.
    KickControllerMinigameTargets::TargetShotResultEvent.NotifyAction({true, TargetType::Common, 1});
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
    EXPECT_FALSE(shown(0)) << "hidden at the next turn";
    KickControllerMinigameTargets::TargetShotResultEvent.NotifyAction({true, TargetType::Corner, 2});
    EXPECT_FALSE(shown(0));
    EXPECT_TRUE(shown(1)) << "the amazing-goal explosion";
    // Clears the Corner explosion first, so the last two checks depend on the failed result alone.
    // Its type is Center, but without success no explosion is shown.
    GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
    KickControllerMinigameTargets::TargetShotResultEvent.NotifyAction({false, TargetType::Center, 0});
    EXPECT_FALSE(shown(0));
    EXPECT_FALSE(shown(1));
}

}  // namespace
