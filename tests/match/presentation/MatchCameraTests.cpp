/*
 * Checks which camera view is live through a turn, where the views look and how the helpers adjust
 * them. The scene tests build a RigScene, feed it perspective changes, gameplay callbacks or ball
 * moves, step some frames and read the result from the virtual cameras and the brain that picks
 * among them. The formulas behind the look-at shift, near clip plane and aspect settings are
 * tested directly with tables of numbers. The last part feeds JSON documents to the rig's reader
 * and looks for the faulty key or name in the error text. Callbacks and screen size are shared
 * globally, so each scene lives only within its own test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "MatchCameraTestSupport.h"
#include "engine/render/CameraConfiner.h"
#include "engine/render/DollyBody.h"
#include "engine/render/FollowBody.h"
#include "engine/render/VirtualCamera.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/MatchCurves.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/AspectSetting.h"
#include "match/presentation/CameraFovUpdater.h"
#include "match/presentation/ForceClippingRelativeToPosition.h"
#include "match/presentation/ShotCinematicCameraUpdater.h"

namespace {

using namespace camera_test;
using engine::CameraBlendStyle;
using engine::VirtualCamera;
using ShotResult = Online::Server::Models::ShotResult;

// None stands for both views being switched off, in which case the brain has no active camera.
enum class Live { User, Opponent, None };

// One turn as the cameras hear it, and what they show afterwards.
struct CameraCase {
    // The fields are filled by position in the table below, so their order matters: the conditions
    // come first and the expected state after them.
    const char* name;
    GameModeType mode;
    bool opponentTurn;
    bool ballStarts;
    float secondsAfterStart;  // before the result, or before looking when there is none
    // Empty means that no result is announced, which leaves the turn in the state the ball's start
    // gave it.
    std::optional<ShotResult> result;
    // Expected.
    Live live;
    CameraBlendStyle blend;
    bool userFollowsBall;
    bool userLooksAtPoint;  // the shooter's movable look-at point
    bool opponentFollowsBall;
    bool opponentLooksAtSpot;
    bool refollowPending;
};

class MatchCameras : public ::testing::TestWithParam<CameraCase> {};

TEST_P(MatchCameras, ShowTheTurnsViewWithItsBlendAndTargets) {
    const CameraCase& c = GetParam();
    RigScene scene(c.mode);
    CameraController& cameras = *scene.cameras;
    cameras.SetOpponentPerspective(c.opponentTurn);
    // The brain picks its camera during a frame, so the turn's opening is given one before the
    // ball starts.
    scene.harness.Step();
    if (c.ballStarts) {
        GameplayCallbacks::OnBallMovementStarted.NotifyAction(scene.Kick());
        scene.StepSeconds(c.secondsAfterStart);
    }
    if (c.result) {
        ShotResultData shot;
        shot.shotResult = *c.result;
        GameplayCallbacks::OnShotResult.NotifyAction(shot);
    }
    // One more frame passes before the checks. A wait of 0.2 s thus comes to 14 frames, about
    // 0.219 s, and one of 0.5 s to 33 frames, about 0.516 s, on either side of the 0.4 s re-follow
    // delay.
    scene.harness.Step();

    VirtualCamera* user = cameras.userCamera.Get();
    VirtualCamera* opponent = cameras.opponentCamera.Get();
    // Live::None maps to null, the value the brain reports when no view is enabled.
    const VirtualCamera* expected = c.live == Live::User       ? user
                                    : c.live == Live::Opponent ? opponent
                                                               : nullptr;
    EXPECT_EQ(scene.brain->activeVirtualCamera(), expected);
    EXPECT_EQ(user->isActiveAndEnabled(), c.live == Live::User);
    EXPECT_EQ(opponent->isActiveAndEnabled(), c.live == Live::Opponent);
    EXPECT_EQ(scene.brain->defaultBlend().style, c.blend);
    // The null check matters: if the rig's target were missing, a cleared follow would equal it
    // and wrongly count as following the ball.
    EXPECT_EQ(user->follow() == cameras.ball.Get() && user->follow() != nullptr, c.userFollowsBall);
    EXPECT_EQ(user->lookAt() == cameras.movableLookAt.Get() && user->lookAt() != nullptr, c.userLooksAtPoint);
    EXPECT_EQ(opponent->follow() == cameras.ball.Get() && opponent->follow() != nullptr,
              c.opponentFollowsBall);
    EXPECT_EQ(opponent->lookAt() == cameras.opponentBallLookAt.Get() && opponent->lookAt() != nullptr,
              c.opponentLooksAtSpot);
    EXPECT_EQ(cameras.followBallRoutine.IsRunning(), c.refollowPending);
    // The focus cameras stay off in every row; nothing in a plain turn may switch them on.
    EXPECT_FALSE(cameras.focusBallCamera.Get()->enabled());
    EXPECT_FALSE(cameras.focusGoalkeeperCamera.Get()->enabled());
}

constexpr GameModeType kLeague = GameModeType::FreeKicks;
constexpr GameModeType kIntro = GameModeType::IntroMatch;
constexpr CameraBlendStyle kCut = CameraBlendStyle::Cut;
constexpr CameraBlendStyle kEase = CameraBlendStyle::EaseInOut;

// A turn opens with a cut and all targets attached. The ball's start changes the blend to an ease,
// frees both follows and the user's look-at, and leaves a re-follow pending for 0.4 s. It is still
// pending after 0.2 s and has run by 0.5 s, returning the follow to the user view only. A result
// does the same at once and cancels the wait. Only a catch also clears the opponent's look-at;
// deflection, miss and goal keep it. The intro match switches both views off and leaves targets
// and blend as they were.
INSTANTIATE_TEST_SUITE_P(
    Events, MatchCameras,
    ::testing::Values(CameraCase{"local_turn_start",
                                 kLeague,
                                 false,
                                 false,
                                 0.0f,
                                 {},
                                 Live::User,
                                 kCut,
                                 true,
                                 true,
                                 true,
                                 true,
                                 false},
                      CameraCase{"opponent_turn_start",
                                 kLeague,
                                 true,
                                 false,
                                 0.0f,
                                 {},
                                 Live::Opponent,
                                 kCut,
                                 true,
                                 true,
                                 true,
                                 true,
                                 false},
                      CameraCase{"ball_starts_frees_the_targets",
                                 kLeague,
                                 false,
                                 true,
                                 0.2f,
                                 {},
                                 Live::User,
                                 kEase,
                                 false,
                                 false,
                                 false,
                                 true,
                                 true},
                      CameraCase{"re_follow_after_0_4_s",
                                 kLeague,
                                 false,
                                 true,
                                 0.5f,
                                 {},
                                 Live::User,
                                 kEase,
                                 true,
                                 false,
                                 false,
                                 true,
                                 false},
                      CameraCase{"opponent_ball_starts",
                                 kLeague,
                                 true,
                                 true,
                                 0.2f,
                                 {},
                                 Live::Opponent,
                                 kEase,
                                 false,
                                 false,
                                 false,
                                 true,
                                 true},
                      CameraCase{"intro_match_ball_start_switches_both_off",
                                 kIntro,
                                 false,
                                 true,
                                 0.5f,
                                 {},
                                 Live::None,
                                 kCut,
                                 true,
                                 true,
                                 true,
                                 true,
                                 false},
                      CameraCase{"result_within_0_4_s_cancels_the_re_follow", kLeague, false, true, 0.2f,
                                 ShotResult::Goal, Live::User, kEase, true, false, false, true, false},
                      CameraCase{"catch_clears_the_opponent_look_at", kLeague, true, true, 0.2f,
                                 ShotResult::GoalkeeperCatched, Live::Opponent, kEase, true, false, false,
                                 false, false},
                      CameraCase{"deflection_keeps_the_opponent_look_at", kLeague, true, true, 0.2f,
                                 ShotResult::GoalkeeperDeflected, Live::Opponent, kEase, true, false, false,
                                 true, false},
                      CameraCase{"a_miss_keeps_the_opponent_look_at", kLeague, true, true, 1.0f,
                                 ShotResult::Miss, Live::Opponent, kEase, true, false, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each turn start gives the live view the rig's damping and both views the aim volume as their box.
TEST(MatchCameras, TurnStartDampsTheLiveViewAndConfinesBothViews) {
    for (const bool opponentTurn : {false, true}) {
        SCOPED_TRACE(opponentTurn ? "opponent's turn" : "local turn");
        RigScene scene;
        // No frame follows before the checks, so damping and boxes are set within this call.
        scene.cameras->SetOpponentPerspective(opponentTurn);
        VirtualCamera* live =
            opponentTurn ? scene.cameras->opponentCamera.Get() : scene.cameras->userCamera.Get();
        // Only the live view's damping is checked, while the box is expected on both. The three
        // damping values differ, so swapped axes would fail.
        const auto* body = live->gameObject()->GetComponent<engine::FollowBody>();
        EXPECT_FLOAT_EQ(body->xDamping(), 0.25f);
        EXPECT_FLOAT_EQ(body->yDamping(), 0.5f);
        EXPECT_FLOAT_EQ(body->zDamping(), 0.75f);
        for (VirtualCamera* view : {scene.cameras->userCamera.Get(), scene.cameras->opponentCamera.Get()}) {
            const auto* confiner = view->gameObject()->GetComponent<engine::CameraConfiner>();
            ASSERT_TRUE(confiner->hasBoundingBox()) << view->gameObject()->name();
            // The box is held relative to the aim volume's transform, which is why its centre
            // equals the centre in the data and not a world position.
            EXPECT_EQ(confiner->boundingFrame(), scene.cameras->aimVolume.Get()->transform());
            EXPECT_EQ(confiner->boundingBox().center, scene.data.aimVolumeCenter);
        }
    }
}

// With no view live (the intro match's kick) the brain keeps filming from where it stood.
TEST(MatchCameras, WithNoLiveViewTheBrainHoldsItsPose) {
    RigScene scene(kIntro);
    scene.cameras->SetOpponentPerspective(false);
    // Half a second lets the opening view settle before the pose is recorded.
    scene.StepSeconds(0.5f);
    const engine::Vector3 before = scene.camera->transform()->position();
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(scene.Kick());
    // The ball moves after the kick, so any view still driving the camera would take it along.
    // Exact equality is right here because nothing should write to the camera's transform at all.
    scene.PlaceBall({3.0f, 0.11f, 12.0f});
    scene.StepSeconds(1.0f);
    EXPECT_EQ(scene.brain->activeVirtualCamera(), nullptr);
    EXPECT_EQ(scene.camera->transform()->position(), before);
}

// A pan camera without a dolly ends its pan at once and never switches on; one with a dolly runs from the
// start of its track to its end and switches off.
TEST(MatchCameras, PansRunOnTheirDollyAndEndAtOnceWithoutOne) {
    RigScene scene;
    VirtualCamera* pan = scene.cameras->userPanCamera.Get();
    auto* dolly = pan->gameObject()->GetComponent<engine::DollyBody>();
    // The routine starts within the call: it has switched its camera on before any frame is
    // stepped. It runs for 2 s in total, with a preview of 0.5 s at the start of the track, a move
    // of 1 s along it and an overview of 0.5 s at its end.
    engine::RoutineHandle running = scene.cameras->UserPanRoutine(1.0f, 0.5f, 0.5f);
    EXPECT_TRUE(running.IsRunning());
    EXPECT_TRUE(pan->enabled());
    scene.StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(dolly->pathPosition(), 0.0f) << "still previewing";
    scene.harness.Step();
    EXPECT_EQ(scene.brain->activeVirtualCamera(), pan) << "the pan outranks the views";
    // About 1.02 s have now passed, half a second into the move, so the dolly is near 0.5. The
    // tolerance covers the few extra frames stepped so far.
    scene.StepSeconds(0.75f);
    EXPECT_NEAR(dolly->pathPosition(), 0.5f, 0.05f);
    // About 1.77 s: the move ended at 1.5 s and the camera is holding at the end of the track.
    scene.StepSeconds(0.75f);
    EXPECT_FLOAT_EQ(dolly->pathPosition(), 1.0f);
    EXPECT_TRUE(pan->enabled()) << "the overview";
    // About 2.27 s, past the full 2 s, so the routine has finished and switched its camera off.
    scene.StepSeconds(0.5f);
    EXPECT_FALSE(running.IsRunning());
    EXPECT_FALSE(pan->enabled());

    VirtualCamera* keeperPan = scene.cameras->goalKeeperPanCamera.Get();
    // The destruction takes effect in the step that follows; before it the routine could still
    // find the dolly.
    engine::Destroy(keeperPan->gameObject()->GetComponent<engine::DollyBody>());
    scene.harness.Step();
    // The handle has already finished when the call returns, so a caller waiting on it goes on at
    // once.
    EXPECT_FALSE(scene.cameras->GoalkeeperPanRoutine(1.0f, 0.5f, 0.5f).IsRunning());
    EXPECT_FALSE(keeperPan->enabled());
}

// ---------------------------------------------------------------- updaters

// At its spot the ball carries the follow target; in flight the target stays at the spot.
TEST(CameraUpdaters, TheFollowTargetStaysAtTheSpotWhileTheBallFlies) {
    RigScene scene;
    engine::Transform* target = scene.cameras->ball.Get();
    scene.PlaceBall({2.0f, 0.11f, 12.0f});
    scene.harness.Step();
    // Compared exactly, because the target copies the ball's position and does not approach it
    // over time.
    EXPECT_EQ(target->position(), Vector3(2.0f, 0.11f, 12.0f));
    EXPECT_EQ(target->forward(), scene.ball->transform()->forward());
    // The ball's state, not its movement, stops the target from following. The state is asserted
    // first, so the last check cannot pass for another reason.
    scene.ball->SetKickStarted(*scene.Kick());
    ASSERT_EQ(scene.ball->BallState(), BallState::Kick);
    scene.ball->transform()->SetPosition({1.0f, 1.5f, 25.0f});
    scene.StepSeconds(0.25f);
    EXPECT_EQ(target->position(), Vector3(2.0f, 0.11f, 12.0f));
}

// The goal is fixed at (0, 0, 30) by the test, so each row gives only the ball, the goal's forward
// and the expected x.
struct SidewaysCase {
    const char* name;
    Vector3 ball;
    Vector3 forward;
    float x;
};

class SidewaysLookAt : public ::testing::TestWithParam<SidewaysCase> {};

// The look-at point's x is the ball's angle to the goal's forward over -90 degrees, signed by its side.
TEST_P(SidewaysLookAt, FollowsTheAngleAndTheSide) {
    const SidewaysCase& c = GetParam();
    EXPECT_NEAR(LookAtUpdater::SidewaysX(c.ball, {0.0f, 0.0f, 30.0f}, c.forward), c.x, 1e-4f);
}

// For left_at_45 the way to the goal is (10, 0, 10), 45 degrees off the forward, which gives a
// size of 45 / 90 = 0.5 and a minus for the left side; the mirrored spot gives +0.5. A goal facing
// the other way is 180 degrees off, so 180 / -90 = -2, and the value is not limited to one. On the
// centre or without a forward there is no angle to measure, and x is 0.
INSTANTIATE_TEST_SUITE_P(
    Spots, SidewaysLookAt,
    ::testing::Values(SidewaysCase{"straight_ahead", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 1.0f}, 0.0f},
                      SidewaysCase{"left_at_45", {-10.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f}, -0.5f},
                      SidewaysCase{"right_at_45", {10.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 1.0f}, 0.5f},
                      SidewaysCase{
                          "goal_facing_the_other_way", {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, -1.0f}, -2.0f},
                      SidewaysCase{"on_the_centre", {0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 1.0f}, 0.0f},
                      SidewaysCase{"no_forward", {-10.0f, 0.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// In the scene the point moves with each spot (only its x) and a new spot at the same place recomputes.
TEST(CameraUpdaters, TheLookAtPointSlidesSidewaysWithTheSpot) {
    RigScene scene;
    engine::Transform* point = scene.cameras->movableLookAt.Get();
    const Vector3 goal = scene.GoalPosition();
    scene.PlaceBall({goal.x - 10.0f, 0.11f, goal.z - 10.0f});
    scene.harness.Step();
    const Vector3 before = point->position();
    // Checked against the same formula with the scene's own goal and ball, so this test covers
    // only the wiring; the numbers are covered by the table above.
    EXPECT_NEAR(
        before.x,
        LookAtUpdater::SidewaysX(scene.ball->transform()->position(), goal, scene.goalCentre->forward()),
        1e-4f);
    // A value the formula would not give here, used as a marker: if x stays 7, the updater wrote
    // nothing in that frame.
    point->SetPosition({7.0f, before.y, before.z});
    scene.harness.Step();
    EXPECT_FLOAT_EQ(point->position().x, 7.0f) << "a ball that stays put moves nothing";
    // The ball has not moved, so only the announced selection can make the updater compute x again
    // and replace the marker.
    GameplayCallbacks::OnPositionSelected.NotifyAction(scene.Kick());
    scene.harness.Step();
    EXPECT_NEAR(point->position().x, before.x, 1e-4f);
    EXPECT_FLOAT_EQ(point->position().y, before.y);
    EXPECT_FLOAT_EQ(point->position().z, before.z);
}

// Two distances are needed because a new spot is compared with the one before it.
struct DistanceCase {
    const char* name;
    float firstDistance;
    float secondDistance;
    float followZ;
};

class CameraDistance : public ::testing::TestWithParam<DistanceCase> {};

// The view's follow distance is -7 from 16 m on and dist - 23 below; a change of 0.1 m or less keeps it.
TEST_P(CameraDistance, FollowsTheSpotsDistanceToTheGoal) {
    const DistanceCase& c = GetParam();
    RigScene scene;
    const Vector3 goal = scene.GoalPosition();
    const auto* body = scene.cameras->userCamera.Get()->gameObject()->GetComponent<engine::FollowBody>();
    // The first spot sets the distance that the second is measured against. Both lie straight in
    // front of the goal, so the gap along z is the distance.
    scene.PlaceBall({goal.x, 0.0f, goal.z - c.firstDistance});
    scene.harness.Step();
    scene.PlaceBall({goal.x, 0.0f, goal.z - c.secondDistance});
    scene.harness.Step();
    EXPECT_NEAR(body->followOffset().z, c.followZ, 1e-3f);
}

// At 16 m the two rules meet, as 16 - 23 = -7, so the view does not jump there. At 12 m the result
// is 12 - 23 = -11. Moving on to 12.08 m is a change of 0.08 and keeps -11, while 12.15 m is a
// change of 0.15 and gives 12.15 - 23 = -10.85.
INSTANTIATE_TEST_SUITE_P(Spots, CameraDistance,
                         ::testing::Values(DistanceCase{"far", 22.0f, 22.0f, -7.0f},
                                           DistanceCase{"at_16_m", 20.0f, 16.0f, -7.0f},
                                           DistanceCase{"below_16_m", 20.0f, 12.0f, -11.0f},
                                           DistanceCase{"within_0_1_m_keeps_it", 12.0f, 12.08f, -11.0f},
                                           DistanceCase{"just_over_0_1_m_moves_it", 12.0f, 12.15f, -10.85f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClipCase {
    const char* name;
    float cameraZ;
    float clippingZ;
    float nearClip;
};

class NearClip : public ::testing::TestWithParam<ClipCase> {};

// The near clip plane follows the gap between camera and clipping point, held in [2, maxClipping].
TEST_P(NearClip, IsTheGapHeldBetweenItsBounds) {
    const ClipCase& c = GetParam();
    // The formula is called directly on an object outside any scene, so maxClipping is the only
    // setting it needs.
    ForceClippingRelativeToPosition clipping;
    clipping.maxClipping = 9.5f;
    EXPECT_FLOAT_EQ(clipping.NearClipFor(c.cameraZ, c.clippingZ), c.nearClip);
}

// 34 - 30 = 4 lies inside the range and is used as it is. A gap of 1 is raised to 2, and so is the
// negative gap 28 - 30 = -2, so the plane never ends up behind the camera. A gap of 15 is cut to
// 9.5.
INSTANTIATE_TEST_SUITE_P(Gaps, NearClip,
                         ::testing::Values(ClipCase{"inside", 34.0f, 30.0f, 4.0f},
                                           ClipCase{"at_two", 32.0f, 30.0f, 2.0f},
                                           ClipCase{"too_near", 31.0f, 30.0f, 2.0f},
                                           ClipCase{"in_front_of_the_point", 28.0f, 30.0f, 2.0f},
                                           ClipCase{"too_far", 45.0f, 30.0f, 9.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the scene it drives the defender's view while that view is on, and leaves it alone while off.
TEST(CameraUpdaters, TheNearClipFollowsTheDefendersViewOnlyWhileItIsOn) {
    RigScene scene;
    VirtualCamera* opponent = scene.cameras->opponentCamera.Get();
    // Below the lower bound of 2, so the updater could not have produced this value itself and any
    // write would be noticed.
    opponent->lens().nearClipPlane = 0.3f;
    scene.harness.Step();
    EXPECT_FLOAT_EQ(opponent->lens().nearClipPlane, 0.3f);
    scene.cameras->SetOpponentPerspective(true);
    scene.StepSeconds(0.1f);
    // Taken from the view's position after the frames have run, since the view moves with the turn
    // and the expected plane depends on where it ended up.
    const float gap = opponent->transform()->position().z - scene.GoalPosition().z;
    EXPECT_NEAR(opponent->lens().nearClipPlane, std::min(std::max(gap, 2.0f), scene.data.maxClipping), 1e-3f);
}

// After the kick the look-at point slides from the goal towards the ball's x and stops once the ball is
// within 1 m of the goal along z, whatever the curve's time; back at the spot it returns to the goal.
TEST(CameraUpdaters, TheLookAtSlideEndsWithin1MOfTheGoal) {
    RigScene scene;
    ShotCinematicCameraUpdater* slide = scene.cameras->shotCinematicUpdater.Get();
    // A straight line over one second makes the progress equal to the seconds elapsed, so the
    // expected position can be worked out by hand.
    slide->cameraTransitionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::Transform* point = scene.cameras->movableLookAt.Get();
    const Vector3 goal = slide->goalTargetLookAtTransform.Get()->position();
    scene.PlaceBall({4.0f, 0.11f, goal.z - 20.0f});
    scene.harness.Step();
    // The kick state starts the slide during the next frames; no callback is needed.
    scene.ball->SetKickStarted(*scene.Kick());
    scene.StepSeconds(0.25f);
    ASSERT_TRUE(slide->transitionRoutine.IsRunning());
    // After 0.25 s the point has covered a quarter of the way to the ball's x. With the goal at x
    // = 0 that is 4 x 0.25 = 1. One frame moves it 4 / 64 = 0.0625, so a tolerance of 0.07 allows
    // for a single frame of delay.
    EXPECT_NEAR(point->position().x, goal.x + (4.0f - goal.x) * 0.25f, 0.07f) << "a frame behind at most";
    // 0.9 m before the goal is inside the 1 m limit, while three quarters of the curve are still
    // left. The stop can therefore only come from the distance.
    scene.ball->transform()->SetPosition({4.0f, 1.0f, goal.z - 0.9f});
    scene.harness.Step();
    EXPECT_FALSE(slide->transitionRoutine.IsRunning());
    const float stoppedAt = point->position().x;
    scene.StepSeconds(0.25f);
    // The point stays where the slide left it: it neither finishes the way to the ball nor goes
    // back until the ball is reset.
    EXPECT_FLOAT_EQ(point->position().x, stoppedAt);
    scene.PlaceBall({goal.x, 0.11f, goal.z - 20.0f});  // straight ahead: no sideways shift either
    // Leaving the kick state brings the point back to the goal. The ball is placed first, so the
    // sideways shift is worked out from the new spot.
    scene.ball->ResetState();
    scene.harness.Step();
    EXPECT_NEAR(point->position().x, goal.x, 0.01f);
    EXPECT_FLOAT_EQ(point->position().y, goal.y);
    EXPECT_FLOAT_EQ(point->position().z, goal.z);
}

struct AspectCase {
    const char* name;
    int width;
    int height;
    float value;
};

class AspectSettings : public ::testing::TestWithParam<AspectCase> {};

// A setting moves from Min at height / width 1.33 to Max at 2.33.
TEST_P(AspectSettings, InterpolateByTheScreensShape) {
    const AspectCase& c = GetParam();
    engine::Device::SetScreenSize(c.width, c.height);
    // The value is read from the screen size at the time of the call, so the size has to be set
    // first. The reset afterwards keeps this size from reaching the next test.
    EXPECT_NEAR((AspectSetting{10.0f, 20.0f}.Value()), c.value, 1e-3f);
    engine::Device::ResetForTesting();
}

INSTANTIATE_TEST_SUITE_P(Screens, AspectSettings,
                         ::testing::Values(AspectCase{"square", 1000, 1000, 10.0f},
                                           AspectCase{"ratio_1_33", 1000, 1330, 10.0f},
                                           AspectCase{"ratio_1_83", 1000, 1830, 15.0f},
                                           AspectCase{"ratio_2_33", 1000, 2330, 20.0f},
                                           AspectCase{"taller", 1000, 3000, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The views take their field of view and height from the screen's shape when they start.
TEST(CameraUpdaters, TheShootersViewTakesItsLensAndHeightFromTheScreen) {
    RigScene scene;
    // The comparison uses the same settings and the same screen, so it proves that the view took
    // them over and not which numbers they give.
    scene.harness.Step();
    const VirtualCamera* user = scene.cameras->userCamera.Get();
    EXPECT_FLOAT_EQ(user->lens().fieldOfView, scene.data.userFov.Value());
    EXPECT_FLOAT_EQ(user->gameObject()->GetComponent<engine::FollowBody>()->followOffset().y,
                    scene.data.userTransposeY.Value());
}

}  // namespace

namespace {

struct RigDataCase {
    const char* name;
    const char* document;
    // A part of the expected message, such as the key or curve name at fault, so the wording
    // around it can change freely.
    const char* error;  // empty: accepted
};

class CameraRigData : public ::testing::TestWithParam<RigDataCase> {};

// The rig's scene data: what it refuses names the fault; absent keys keep their defaults.
TEST_P(CameraRigData, AcceptsOrNamesTheFault) {
    const RigDataCase& c = GetParam();
    std::string error;
    // The rig's data refers to curves by name, so the shipped curves have to be loaded before a
    // document can be read.
    std::optional<MatchCurves> curves =
        MatchCurves::Load(ContentPaths::Resolve(MatchCurves::DefaultPath), error);
    ASSERT_TRUE(curves) << error;
    nlohmann::json document = nlohmann::json::parse(c.document);
    const auto data = MatchCameraRigBuilder::FromJson(document, *curves, error);
    if (std::string(c.error).empty()) {
        EXPECT_TRUE(data) << error;
    } else {
        EXPECT_FALSE(data);
        // The message is searched only after a refusal, and the whole text is printed if the
        // expected part is not in it.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A fragment without outer braces, so it can be joined with other keys. It names a curve for each
// place the rig asks for one.
constexpr const char* kCurves = R"("cameraTransitionCurve": "CameraTransition",
    "marker": {"curve": "PreciseIndicatorMovement"},
    "speedLabel": {"transparentCurve": "SpeedLabelFade", "moveYCurve": "SpeedLabelMove",
                   "moveXCurve": "SpeedLabelMove", "scaleCurve": "SpeedLabelScale"})";

// The comma is added only when something follows, because JSON does not allow a trailing one.
std::string WithCurves(const std::string& rest) {
    return "{" + std::string(kCurves) + (rest.empty() ? "" : ", " + rest) + "}";
}

// Two points are the fewest a track may have; the short-track document below gives userPan just
// one. These strings are built in the order they stand in the file, so each has to come after the
// ones it is made from.
const std::string kTrack = R"({"track": [{"x": 0, "y": 1, "z": 0}, {"x": 1, "y": 1, "z": 0}]})";
const std::string kPans =
    R"("userPan": )" + kTrack + R"(, "opponentPan": )" + kTrack + R"(, "goalKeeperPan": )" + kTrack;
const std::string kMinimal = WithCurves(kPans);
const std::string kUnknown = WithCurves(kPans + R"(, "camera": {})");
const std::string kShortTrack =
    WithCurves(R"("userPan": {"track": [{"x": 0, "y": 1, "z": 0}]}, "opponentPan": )" + kTrack +
               R"(, "goalKeeperPan": )" + kTrack);
// Has the pans but none of the curves; the error is expected to name cameraTransitionCurve.
const std::string kNoCurve = "{" + kPans + "}";
// Changes the first match only and works on its own copy of the text. The searched part must
// occur, since replacing at a position that was not found throws.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}
// The search is case-sensitive, so it passes over the key "cameraTransitionCurve" and hits its
// value "CameraTransition". The document keeps the key and only names a curve that does not exist.
const std::string kUnknownCurve = Replaced(kMinimal, "CameraTransition", "NoSuchCurve");

// The rows keep bare pointers into the strings above, which is why those are objects at namespace
// scope and not temporaries.
INSTANTIATE_TEST_SUITE_P(
    Documents, CameraRigData,
    ::testing::Values(RigDataCase{"minimal", kMinimal.c_str(), ""},
                      RigDataCase{"unknown_key", kUnknown.c_str(), "camera"},
                      RigDataCase{"one_point_track", kShortTrack.c_str(), "two points"},
                      RigDataCase{"missing_curve", kNoCurve.c_str(), "cameraTransitionCurve"},
                      RigDataCase{"unknown_curve", kUnknownCurve.c_str(), "NoSuchCurve"}),
    [](const auto& info) { return std::string(info.param.name); });

// Guards the data file itself: a key or curve name the reader refuses fails here with its message.
TEST(CameraRigData, TheShippedDataReads) {
    std::string error;
    EXPECT_TRUE(MatchCameraRigBuilder::LoadShipped(error)) << error;
}

}  // namespace
