/*
 * Checks how the ball's physics controller moves between its states and what that does to the
 * body, trail, spin and renderers. A test builds a BallScene, prepares a turn with Shot, starts it
 * with Kick and then advances the clock by hand, so simulated time passes only in harness steps.
 * The order matters: the set-up leaves the ball in ReadyForKick, where catches, borders and net
 * touches are refused until a kick starts. Single transitions are rows of a table, longer flights
 * use a fixture. Callbacks and meta links are process-wide, so a test that adds one removes it
 * before ending.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "match/MatchMetaLinks.h"
#include "match/ball/BallCollisionController.h"
#include "match/field/WallHitInfo.h"
#include "tests/match/ball/BallTestSupport.h"

namespace {

using namespace ball_test;
using engine::GameObject;

// The path runs 10 m beyond the goal plane at z = 30, so a shot aimed at the plane ends there
// through its destination, not because the path ran out.
constexpr float kLength = 40.0f;

// Steps until the ball's state differs from `from` (or the frame limit); the state it came to.
BallState StepUntilStateLeaves(BallScene& scene, BallState from, int maxFrames = 200) {
    // 200 steps are 4 s of simulated time, while a middle shot needs about one second to the goal.
    // At the limit the function returns `from`, so a missed transition fails the caller's check
    // instead of hanging.
    for (int i = 0; i < maxFrames && scene.physics->BallState() == from; ++i) scene.harness.Step();
    return scene.physics->BallState();
}

// A shot straight down the middle, hands over at the goal plane.
std::shared_ptr<KickEventData> MiddleShot(BallScene& scene) {
    // At power 25 on this 40 m path the ball advances 25 x 1.2 = 30 m a second, or 0.6 m per 0.02
    // s step. Step counts below rest on that: 10 steps are about 6 m, 30 steps about 18 m, and the
    // goal plane comes after about 50.
    return scene.Shot(StraightPath(kLength), {0.0f, kRadius, kGoalZ});
}

std::shared_ptr<KickEventData> Kicked(BallScene& scene) {
    auto kick = MiddleShot(scene);
    scene.Kick(kick);
    return kick;
}

// The hand is 1 m in front of the goal plane and off the middle path both sideways and in height,
// so a ball found there was moved to it and did not fly there.
engine::Transform* Hand() {
    GameObject* hand = GameObject::Create("KeeperHand");
    hand->transform()->SetPosition({0.5f, 1.2f, 29.0f});
    return hand->transform();
}

// `drive` takes a fresh scene to the point of interest, then the test compares the state with
// `expected`. `name` becomes part of the generated test name, so it must be unique and hold only
// letters, digits and underscores.
struct TransitionCase {
    const char* name;
    std::function<void(BallScene&)> drive;
    BallState expected;
};

const TransitionCase kTransitions[] = {
    {"AnyButReadyForKick_TurnSetUp_ReadyForKick",
     [](BallScene& s) {
         Kicked(s);
         s.FlyToTheEnd();
         MiddleShot(s);
     },
     BallState::ReadyForKick},
    {"ReadyForKick_BallContact_Kick", [](BallScene& s) { Kicked(s); }, BallState::Kick},
    {"Kick_KeeperChoosesACatch_AwaitingCatch",
     [](BallScene& s) {
         Kicked(s);
         s.physics->SetReadyForCatch(Hand());
     },
     BallState::AwaitingCatch},
    {"AwaitingCatch_PredictionReached_Catched",
     [](BallScene& s) {
         Kicked(s);
         s.harness.StepFrames(20);
         s.physics->SetReadyForCatch(Hand());
         // The row reads the state only after one more step, because the end of the flight is
         // announced by the step that follows the catch, not by this call.
         s.physics->OnBallCatchedByGoalkeeper();
         s.harness.Step();
     },
     BallState::Catched},
    {"Kick_CountedObstacleContact_AwaitingPhysics",
     [](BallScene& s) {
         // The near face is at 20 - 0.15 = 19.85, so a ball of radius 0.115 touches it at about z
         // = 19.74, some 0.66 s into the flight. That is past the first half second, in which
         // contacts do not count.
         s.Box("Obstacle", {0.0f, 0.5f, 20.0f}, {2.0f, 1.0f, 0.3f});
         Kicked(s);
         StepUntilStateLeaves(s, BallState::Kick);
     },
     BallState::AwaitingPhysics},
    {"AwaitingCatch_CountedObstacleContact_AwaitingPhysics",
     [](BallScene& s) {
         s.Box("Obstacle", {0.0f, 0.5f, 20.0f}, {2.0f, 1.0f, 0.3f});
         Kicked(s);
         // The keeper is readied before the contact, so the same obstacle must pull the ball out
         // of AwaitingCatch as well as out of Kick.
         s.physics->SetReadyForCatch(Hand());
         StepUntilStateLeaves(s, BallState::AwaitingCatch);
     },
     BallState::AwaitingPhysics},
    {"Kick_NetTrigger_AwaitingPhysics",
     [](BallScene& s) {
         // Into the net at mid height, the destination off the path: no hand-over at the goal plane.
         auto kick = s.Shot(StraightPath(31.8f, 0.0f, 1.0f), {3.0f, 1.0f, kGoalZ});
         s.Kick(kick);
         StepUntilStateLeaves(s, BallState::Kick);
     },
     BallState::AwaitingPhysics},
    {"Kick_PredictedWallContact_Physics",
     [](BallScene& s) {
         auto kick = Kicked(s);
         s.harness.StepFrames(10);
         // After 10 steps the ball is near z = 6 and the near face is at 8.85, so nothing has
         // touched yet. The state change comes from the explicit OnBallHitWall call alone.
         engine::BoxCollider* wall = s.Box("Wall", {0.0f, 1.0f, 9.0f}, {2.0f, 2.0f, 0.3f});
         s.physics->OnBallHitWall(WallHitInfo(wall, kick->SpinePredictionsList[10]), *kick);
     },
     BallState::Physics},
    {"ReadyForKick_PredictedWallContact_Unchanged",
     [](BallScene& s) {
         auto kick = MiddleShot(s);
         // No kick has started, so the hit is refused and a null collider is enough for this row.
         s.physics->OnBallHitWall(WallHitInfo(nullptr, kick->SpinePredictionsList[10]), *kick);
     },
     BallState::ReadyForKick},
    {"Any_KeeperDeflection_Physics", [](BallScene& s) { s.physics->OnBallHitByGoalKeeper(); },
     BallState::Physics},
    {"Any_SplineHandOver_Physics",
     [](BallScene& s) {
         Kicked(s);
         s.FlyToTheEnd();
     },
     BallState::Physics},
    {"Kick_OutOfPhysicBorders_OutOfPhysicBorders",
     [](BallScene& s) {
         Kicked(s);
         s.physics->SetOutOfPhysicBorders();
     },
     BallState::OutOfPhysicBorders},
    {"ReadyForKick_CatchAndBordersRefused",
     [](BallScene& s) {
         MiddleShot(s);
         // Three calls that need a started kick, in one row: it fails if the state has changed
         // after the last of them.
         s.physics->SetReadyForCatch(Hand());
         s.physics->SetOutOfPhysicBorders();
         s.physics->OnBallInteractionWithNet(1.0f);
     },
     BallState::ReadyForKick},
};

class BallTransitions : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(BallTransitions, FollowTheStateTable) {
    BallScene scene;
    GetParam().drive(scene);
    EXPECT_EQ(scene.physics->BallState(), GetParam().expected);
    // Only a free body is dynamic; a ball waiting for physics still rides its spline.
    const bool free = GetParam().expected == BallState::Physics;
    EXPECT_EQ(scene.physics->rb->isKinematic(), !free);
}

INSTANTIATE_TEST_SUITE_P(Rows, BallTransitions, ::testing::ValuesIn(kTransitions),
                         [](const auto& info) { return std::string(info.param.name); });

class BallPhysics : public ::testing::Test {
protected:
    // Must stay above the reference: members are initialised in declaration order, and `physics`
    // dereferences a pointer that the scene's constructor fills. GoogleTest creates a new fixture
    // for each test, so flights do not carry over.
    BallScene scene;
    BallPhysicsController& physics = *scene.physics;
};

TEST_F(BallPhysics, TheTurnSetUpPutsTheBallOnItsSpotFacingTheGoalAsNew) {
    Kicked(scene);
    scene.FlyToTheEnd();
    ASSERT_EQ(physics.ballTransform->parent(), nullptr) << "the free ball left the pivot";

    // This path starts at y = 0, yet the ball must stand at its radius, 0.115. Its forward is
    // compared with the direction to the ground at the goal's middle, a downward tilt of about
    // 0.22 degrees, so a level forward would miss the 0.1 degree tolerance.
    auto kick = scene.Shot(StraightPath(kLength, 2.0f, 0.0f), {0.0f, kRadius, kGoalZ});
    EXPECT_EQ(scene.ball->transform()->position(), Vector3(2.0f, kRadius, 0.0f)) << "at the ball's height";
    const Vector3 towardsGoal =
        Vector3::Normalize(Vector3(0.0f, 0.0f, kGoalZ) - Vector3(2.0f, kRadius, 0.0f));
    EXPECT_NEAR(Vector3::Angle(scene.ball->transform()->forward(), towardsGoal), 0.0f, 0.1f);
    EXPECT_EQ(physics.ballTransform->parent(), physics.rotationBone.Get());
    EXPECT_EQ(physics.ballTransform->localPosition(), Vector3::Zero());
    EXPECT_EQ(physics.rb->constraints(), engine::RigidbodyConstraints::FreezePosition);
    EXPECT_TRUE(physics.rb->isKinematic());
    EXPECT_EQ(physics.rb->velocity(), Vector3::Zero()) << "the last flight's speed is gone";
    EXPECT_FALSE(physics.CanDetectCollision);
    EXPECT_FALSE(physics.trail->emitting());
    engine::MaterialPropertyBlock block;
    physics.trail->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(BallPhysicsController::TrailColorProperty), physics.trailColorCache);
    EXPECT_EQ(physics.t, 0.0f);
    (void)kick;
}

TEST_F(BallPhysics, TheSpinFollowsTheShotsPowerOnlyWithACurveWidth) {
    auto kick = MiddleShot(scene);
    // SetKickStarted is called without StartFollowing, so the spin is tested without a flight
    // along the spline.
    physics.SetKickStarted(*kick);
    EXPECT_EQ(physics.localSpinVector, Vector3(400.0f, 0.0f, 0.0f));

    kick = MiddleShot(scene);
    // With a curve width the x spin is multiplied by the power, 400 x 25 = 10000, and a y part
    // appears; without one it stays at 400 whatever the power. The width is set after Shot, so the
    // estimates did not use it.
    kick->curveWidth = 0.5f;
    physics.SetKickStarted(*kick);
    EXPECT_EQ(physics.localSpinVector, Vector3(400.0f * 25.0f, 100.0f, 0.0f));
    const engine::Quaternion before = physics.rotationBone->localRotation();
    scene.harness.Step();
    EXPECT_GT(engine::Quaternion::Angle(before, physics.rotationBone->localRotation()), 1.0f);
    EXPECT_TRUE(physics.trail->emitting());
}

TEST_F(BallPhysics, ContactsInTheFirstHalfSecondAreIgnored) {
    scene.Box("EarlyObstacle", {0.0f, 0.5f, 3.0f}, {2.0f, 1.0f, 0.3f});
    Kicked(scene);
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
}

TEST_F(BallPhysics, AGrazingTouchOfTheDummyWallIsIgnored) {
    // A long dummy whose side closes in on the path by 3 degrees: the ball meets its side, the reflection
    // turns it by 6 degrees.
    const float slope = 3.0f * engine::Mathf::Deg2Rad;
    engine::BoxCollider* grazing = scene.Box("Dummy", {-0.2f, 1.0f, 25.0f}, {0.2f, 2.0f, 10.0f}, "DummyWall");
    grazing->transform()->SetRotation(
        engine::Quaternion::LookRotation({-std::sin(slope), 0.0f, std::cos(slope)}));
    Kicked(scene);
    // A counted contact would put AwaitingPhysics between the two states, as in the steep case
    // below; here Physics comes only from the hand-over at the goal.
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::Kick, BallState::Physics}));
    EXPECT_FALSE(physics.DummyWallHit);
}

TEST_F(BallPhysics, ASteepTouchOfTheDummyWallCountsAndMarksTheShot) {
    scene.Box("Dummy", {0.0f, 0.5f, 20.0f}, {1.0f, 1.0f, 0.3f}, "DummyWall");
    Kicked(scene);
    EXPECT_EQ(scene.FlyToTheEnd(),
              (std::vector<BallState>{BallState::Kick, BallState::AwaitingPhysics, BallState::Physics}));
    EXPECT_TRUE(physics.DummyWallHit);
}

TEST_F(BallPhysics, ABallThatTouchedAnObstacleFliesOnAndLeavesWithTheSplinesSpeed) {
    scene.Box("Obstacle", {0.0f, 0.5f, 20.0f}, {2.0f, 1.0f, 0.3f});
    Kicked(scene);
    ASSERT_EQ(StepUntilStateLeaves(scene, BallState::Kick), BallState::AwaitingPhysics);
    EXPECT_TRUE(physics.collisionData.ReflectCollision) << "the push is recorded";
    const float atContact = scene.ball->transform()->position().z;
    EXPECT_EQ(scene.FlyToTheEnd(), (std::vector<BallState>{BallState::AwaitingPhysics, BallState::Physics}));
    // Contact is near z = 19.8 and the flight ends near 30, so a ball that keeps riding gains
    // about 10 m. One that stopped or bounced at the box would fail the 5 m margin.
    EXPECT_GT(scene.ball->transform()->position().z, atContact + 5.0f) << "still on the spline";
    // The free body leaves with the shot's power, 25, not with the 30 m a second at which the ball
    // advances along the path.
    EXPECT_NEAR(physics.rb->velocity().z, 25.0f, 0.5f);
    EXPECT_FALSE(physics.collisionData.ReflectCollision) << "the hand-over cleared the push, unapplied";
}

TEST_F(BallPhysics, ACatchAfterADummyTouchHandsTheBallToPhysicsInsteadOfLeavingItInTheAir) {
    scene.Box("Dummy", {0.0f, 0.5f, 20.0f}, {1.0f, 1.0f, 0.3f}, "DummyWall");
    Kicked(scene);
    ASSERT_EQ(StepUntilStateLeaves(scene, BallState::Kick), BallState::AwaitingPhysics);
    physics.SetReadyForCatch(Hand());
    EXPECT_EQ(physics.BallState(), BallState::AwaitingPhysics) << "too late to catch";
    physics.OnBallCatchedByGoalkeeper();
    // Created after the catch call, so the count of one shows that the next step announces the
    // end. Without that end the refused catch would leave the ball riding on in AwaitingPhysics.
    PredictionCounter reached;
    scene.harness.Step();
    EXPECT_EQ(reached.count, 1);
    EXPECT_EQ(physics.BallState(), BallState::Physics);
    EXPECT_FALSE(physics.rb->isKinematic());
    EXPECT_GT(physics.rb->velocity().z, 20.0f);
    EXPECT_FALSE(physics.positionConstraint->constraintActive());
}

TEST_F(BallPhysics, ACaughtBallFollowsTheHand) {
    Kicked(scene);
    scene.harness.StepFrames(30);
    engine::Transform* hand = Hand();
    physics.SetReadyForCatch(hand);
    physics.OnBallCatchedByGoalkeeper();
    scene.harness.StepFrames(2);
    ASSERT_EQ(physics.BallState(), BallState::Catched);
    // Moving the hand after the catch tells a lasting attachment from a single jump to where the
    // hand was.
    hand->SetPosition({1.0f, 1.5f, 29.5f});
    scene.harness.Step();
    EXPECT_EQ(scene.ball->transform()->position(), Vector3(1.0f, 1.5f, 29.5f));
    EXPECT_FALSE(physics.trail->emitting());
}

TEST_F(BallPhysics, AShotOffThePostTellsTheHubOnceAndFreesTheBallAtTheEnd) {
    int frameHits = 0, contacts = 0;
    // The callback lists outlive the test while these lambdas capture its local counters by
    // reference, so both must be unregistered before the test returns. The key `this` is what
    // pairs the calls, which is why Unregister gets by with an empty lambda.
    GameplayCallbacks::OnBallHitTheCrossbar.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [&] { ++frameHits; }));
    GameplayCallbacks::OnBallCollisionEnter.Register(
        GenericVoidDelegate<const engine::Collision&>::Callback::Keyed(
            this, [&](const engine::Collision&) { ++contacts; }));
    // Through the left post's centre line at 30 m/s, 0.6 m a step past a 12 cm post; aimed elsewhere, so
    // the ball rides its spline through the post.
    auto kick = scene.Shot(StraightPath(kLength, -3.72f, 1.0f), {0.0f, 1.0f, kGoalZ});
    scene.Kick(kick);
    const std::vector<BallState> states = scene.FlyToTheEnd();
    GameplayCallbacks::OnBallHitTheCrossbar.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    GameplayCallbacks::OnBallCollisionEnter.Unregister(
        GenericVoidDelegate<const engine::Collision&>::Callback::Keyed(this,
                                                                       [](const engine::Collision&) {}));
    EXPECT_EQ(frameHits, 1);
    EXPECT_GE(contacts, 1);
    EXPECT_EQ(states,
              (std::vector<BallState>{BallState::Kick, BallState::AwaitingPhysics, BallState::Physics}));
}

TEST_F(BallPhysics, AWallHitStopsTheFlightAndPushesTheBallOffTheWall) {
    auto kick = Kicked(scene);
    scene.harness.StepFrames(10);
    PredictionCounter reached;
    // The near face is at 6.85 and the ball's front near 6.1, so the reaction checked below comes
    // from the call, not from a contact.
    engine::BoxCollider* wall = scene.Box("Wall", {0.0f, 1.0f, 7.0f}, {2.0f, 2.0f, 0.3f});
    physics.OnBallHitWall(WallHitInfo(wall, kick->SpinePredictionsList[20]), *kick);
    EXPECT_FALSE(scene.spline->canFollow);
    // For the default power this is 25 / 1000 = 0.025.
    EXPECT_FLOAT_EQ(physics.collisionData.Force, kick->Power / 1000.0f);
    EXPECT_LT(physics.rb->velocity().z, 0.0f) << "thrown back towards the kicker";
    scene.harness.Step();
    EXPECT_EQ(reached.count, 1);
}

TEST_F(BallPhysics, AKeeperDeflectionThrowsTheBallBack) {
    Kicked(scene);
    scene.harness.StepFrames(30);
    physics.OnBallHitByGoalKeeper();
    EXPECT_FALSE(scene.spline->canFollow);
    EXPECT_LT(physics.rb->velocity().z, -10.0f);
    EXPECT_EQ(physics.ballTransform->parent(), nullptr);
}

TEST_F(BallPhysics, TheTrailFadesOutOverItsDurationOnceFree) {
    Kicked(scene);
    scene.FlyToTheEnd();
    engine::MaterialPropertyBlock block;
    // 25 steps are 0.5 s and leave half the alpha, which fits an even fade of about one second.
    // The 30 further steps bring it to 1.1 s, past the end, where the colour must be exactly clear
    // and not merely faint.
    scene.harness.StepFrames(25);
    physics.trail->GetPropertyBlock(block);
    EXPECT_NEAR(block.GetColor(BallPhysicsController::TrailColorProperty).a, physics.trailColorCache.a * 0.5f,
                0.05f);
    scene.harness.StepFrames(30);
    physics.trail->GetPropertyBlock(block);
    EXPECT_EQ(block.GetColor(BallPhysicsController::TrailColorProperty), engine::Color::Clear());
}

TEST_F(BallPhysics, TheBallsBodySolvesWithSixtyIterations) {
    EXPECT_EQ(physics.rb->solverIterations(), 60);
    EXPECT_EQ(physics.rb->collisionDetectionMode(), engine::CollisionDetectionMode::Continuous);
}

TEST_F(BallPhysics, OnlyTheBallEnteringTheNetCounts) {
    // The stray shares the ball's tag and size but has no ball controller, so a check by tag alone
    // would count it. Its body is kinematic so that it stays where the test puts it instead of
    // falling.
    GameObject* stray = GameObject::Create("Stray");
    stray->SetTag("Ball");
    stray->transform()->SetPosition({0.0f, 1.0f, 29.0f});
    stray->AddComponent<engine::SphereCollider>()->SetRadius(kRadius);
    stray->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    int netSounds = 0;
    GameplayCallbacks::OnBallNetCollision.Register(
        EmptyVoidDelegate::Callback::Keyed(this, [&] { ++netSounds; }));
    Kicked(scene);
    stray->transform()->SetPosition({0.0f, 1.0f, 31.0f});
    scene.harness.StepFrames(3);
    EXPECT_EQ(netSounds, 0) << "a ball-tagged collider without the ball's controller";
    // The real ball is under 2 m from its spot by now, so a changed state could only come from the
    // stray.
    EXPECT_EQ(physics.BallState(), BallState::Kick);
    GameplayCallbacks::OnBallNetCollision.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
}

// ---------------------------------------------------------------- models and the announcement

class HubPresent : public MatchMetaLinks {
public:
    // Reporting a hub switches the scene from the default ball to the shooter's own ball.
    bool HubExists() const override { return true; }
};

struct ModelCase {
    const char* name;
    std::optional<std::string> ballId;
    int models;
};

// A missing id falls back to the starter ball, but an id the catalogue does not know shows nothing
// rather than falling back.
const ModelCase kModels[] = {
    {"NoIdShowsTheStarterBall", std::nullopt, 1},
    {"AnEmptyIdShowsTheStarterBall", std::string(), 1},
    {"AKnownIdShowsItsModel", std::string("Item_Gear_Ball_Starter"), 1},
    {"AnUnknownIdShowsNone", std::string("Item_Gear_Ball_Unknown"), 0},
};

class BallModels : public ::testing::TestWithParam<ModelCase> {};

TEST_P(BallModels, ThePlayersBallModelComesFromTheGearCatalogue) {
    BallScene scene;
    EXPECT_EQ(scene.physics->playerBallRendererRoot->transform()->childCount(), 0);
    scene.StartMatch(std::make_shared<TestModel>(GetParam().ballId));
    scene.harness.StepFrames(3);
    EXPECT_EQ(scene.physics->playerBallRendererRoot->transform()->childCount(), GetParam().models);
    EXPECT_EQ(scene.physics->opponentBallRendererRoot->transform()->childCount(), 0) << "no opponent";
}

INSTANTIATE_TEST_SUITE_P(Ids, BallModels, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BallModelRoots, TheShooterDecidesWhichBallShowsInAMatch) {
    BallScene scene;
    BallPhysicsController& physics = *scene.physics;
    MiddleShot(scene);
    EXPECT_TRUE(physics.originalRendererRoot->activeSelf()) << "on its own the scene shows the default ball";
    EXPECT_FALSE(physics.playerBallRendererRoot->activeSelf());

    MatchMetaLinks::Install(std::make_shared<HubPresent>());
    scene.StartMatch(std::make_shared<TestModel>(std::nullopt, true));
    // A fresh turn set-up follows each new match model, and the visible root is read only after
    // it. The second model arrives with another Initialiser beside the first, and the newer one
    // must decide.
    MiddleShot(scene);
    EXPECT_FALSE(physics.originalRendererRoot->activeSelf());
    EXPECT_TRUE(physics.playerBallRendererRoot->activeSelf());
    EXPECT_FALSE(physics.opponentBallRendererRoot->activeSelf());

    scene.StartMatch(std::make_shared<TestModel>(std::nullopt, false));
    MiddleShot(scene);
    EXPECT_FALSE(physics.playerBallRendererRoot->activeSelf());
    EXPECT_TRUE(physics.opponentBallRendererRoot->activeSelf());
    // The installed links are shared by the whole process; left in place, they would change which
    // ball later tests see.
    MatchMetaLinks::Install(nullptr);
}

TEST(BallAnnouncement, TheBallAnnouncesItselfOnceTheInitialiserIsReady) {
    BallScene scene;
    std::vector<BallController*> heard;
    GameplayCallbacks::OnBallBecameActive.Register(GenericVoidDelegate<BallController*>::Callback::Keyed(
        &heard, [&](BallController* b) { heard.push_back(b); }));
    scene.harness.StepFrames(3);
    EXPECT_TRUE(heard.empty()) << "no initialiser yet";
    // StartMatch already runs one step and two more follow, so a ball that repeated its
    // announcement on later steps would be heard more than once.
    Initialiser* initialiser = scene.StartMatch(std::make_shared<TestModel>());
    scene.harness.StepFrames(2);
    GameplayCallbacks::OnBallBecameActive.Unregister(
        GenericVoidDelegate<BallController*>::Callback::Keyed(&heard, [](BallController*) {}));
    EXPECT_EQ(heard, (std::vector<BallController*>{scene.ball}));
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(initialiser->activeBallsList.size(), 1u);
    EXPECT_EQ(initialiser->activeBallsList.front().Get(), scene.ball);
}

}  // namespace
