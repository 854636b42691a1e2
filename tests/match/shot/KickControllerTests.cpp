/*
 * Drives the shared kick logic one operation at a time: resolving a flight, classifying a
 * predicted path, signalling a wall contact, choosing the animation, filling in a bot's swipe,
 * loading models and setting up a turn. The fixture wires a kick record into the scene by hand
 * instead of starting a match, so a test can set the record's fields, call one operation and step
 * frames. Flight events arrive through the global GameplayCallbacks, and outcomes are read from
 * the record and from the test mode's results list. The KickTurn tests use a bare scene, where a
 * turn exists only after Start.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "match/field/WallHitInfo.h"
#include "support/FrameStepping.h"

using namespace shot_test;

namespace {

// The test mode in the shot scene, waiting for its match: its operations are driven one by one.
class KickController : public ::testing::Test {
protected:
    // The first step lets the scene's components start up before they are wired. Start is not
    // called, so no turn replaces the record made here, and the record shared through `kick` is
    // the one the controller works on.
    void SetUp() override {
        scene.harness.Step();
        model = std::make_shared<TestModel>();
        scene.attacker->Init(model, model->LocalPlayer());
        kick = std::make_shared<KickEventData>(scene.ball->physicsController, scene.ball->splineController);
        kick->activeAttacker = scene.attacker;
        scene.kick->kickEventData = kick;
    }

    // Moves the ball's transform directly, with no flight, so a test decides where the resolver
    // finds the ball.
    void PlaceBall(Vector3 at) { scene.ball->PhysicsController()->BallTransform()->SetPosition(at); }

    // Straight predictions from `from` to `to`, one per 0.02 s.
    static std::vector<SpinePrediction> Straight(Vector3 from, Vector3 to, int count) {
        std::vector<SpinePrediction> out;
        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(count - 1);
            out.push_back({0.02f * static_cast<float>(i), Vector3::Lerp(from, to, t), to - from});
        }
        return out;
    }

    // Declared first and so destroyed last: the fixture's model and record references go before
    // the scene does.
    ShotScene scene;
    std::shared_ptr<TestModel> model;
    std::shared_ptr<KickEventData> kick;
};

// ---- The outcome of a flight ----

enum class Event { Catch, Deflect, Wall, Frame, Reached };

// One flight: the prediction made beforehand, the events heard during it, and where the ball is
// when it is judged. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct ResolverCase {
    const char* name;
    PositionResolve predicted;
    std::vector<Event> events;
    Vector3 ballAt;
    float power;
    // Compared with the whole results list, so a second registered result fails the case too.
    std::vector<ShotResult> expected;
    bool decidedAtOnce;  // on the frame after the ball's path ended, without watching it
};

// A ball at z 30.5 is over the goal line and one at z 25 is short of it. Neighbouring rows differ
// in one input to show what decides: at (3, 2) a predicted goal with power 25 is amazing and with
// 18 is plain. Rows with a frame touch or an Undefined prediction are not decided at once, since
// the ball may still go in or out, so they need the watching time.
const ResolverCase kResolverCases[] = {
    {"BeforeTheLineWithoutAFrameTouchIsAMissAtOnce",
     PositionResolve::BeforeLine,
     {Event::Reached},
     {0, 1, 25},
     20,
     {ShotResult::Miss},
     true},
    {"AFrameTouchThenInIsAnAmazingGoal",
     PositionResolve::BeforeLine,
     {Event::Frame, Event::Reached},
     {0, 1, 30.5f},
     20,
     {ShotResult::AmazingGoal},
     false},
    {"APredictedGoalIsAGoal",
     PositionResolve::Score,
     {Event::Reached},
     {0, 1, 30.5f},
     20,
     {ShotResult::Goal},
     true},
    {"HighWideAndFastIsAnAmazingGoal",
     PositionResolve::Score,
     {Event::Reached},
     {3.0f, 2.0f, 30.5f},
     25,
     {ShotResult::AmazingGoal},
     true},
    {"HighWideAndSlowIsAGoal",
     PositionResolve::Score,
     {Event::Reached},
     {3.0f, 2.0f, 30.5f},
     18,
     {ShotResult::Goal},
     true},
    {"APredictedMissIsAMiss",
     PositionResolve::Miss,
     {Event::Reached},
     {5, 1, 30.5f},
     20,
     {ShotResult::Miss},
     true},
    {"ADeflectionThenOverTheLineIsADeflection",
     PositionResolve::Score,
     {Event::Deflect, Event::Reached},
     {0, 1, 30.5f},
     20,
     {ShotResult::GoalkeeperDeflected},
     true},
    {"AWallHitWins",
     PositionResolve::Score,
     {Event::Wall, Event::Reached},
     {0, 1, 30.5f},
     20,
     {ShotResult::WallHit},
     true},
    {"TheFirstOfCatchAndWallWins",
     PositionResolve::Miss,
     {Event::Catch, Event::Wall, Event::Reached},
     {0, 1, 30.5f},
     20,
     {ShotResult::GoalkeeperCatched},
     true},
    {"OnTheFrameThenOutAboveTheBarIsOffTheCrossbar",
     PositionResolve::Undefined,
     {Event::Reached},
     {0, 2.7f, 30.5f},
     20,
     {ShotResult::OffTheCrossbar},
     false},
    {"OnTheFrameThenOutLowIsOffThePost",
     PositionResolve::Undefined,
     {Event::Reached},
     {5, 1, 30.5f},
     20,
     {ShotResult::OffThePost},
     false},
    {"OnTheFrameAndNothingWithinTheOverviewIsOffThePost",
     PositionResolve::Undefined,
     {Event::Reached},
     {0, 1, 25},
     20,
     {ShotResult::OffThePost},
     false},
};

class Resolver : public KickController, public ::testing::WithParamInterface<ResolverCase> {};

TEST_P(Resolver, TheFlightEndsInItsResult) {
    const ResolverCase& c = GetParam();
    // The prediction, the power and the ball's place are set before the routine starts, so it
    // can't see values from an earlier state.
    kick->lastPositionResolve = c.predicted;
    kick->Power = c.power;
    PlaceBall(c.ballAt);
    // Taken before the routine starts, because the scene may have listeners of its own. The end of
    // the test compares with these counts, not with zero.
    const std::size_t reachedListeners = GameplayCallbacks::OnPredictionReached.ListenerCount();
    const std::size_t frameListeners = GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount();
    scene.kick->StartRoutine(scene.kick->BallMovementResolver());
    scene.harness.StepFrames(2);
    // All events are sent without a frame between them, so their order in the list is the only
    // thing that tells them apart. With Catch, Wall, Reached the catch must win although the wall
    // was hit before the path ended.
    for (Event e : c.events) {
        switch (e) {
            case Event::Catch:
                GameplayCallbacks::OnGoalkeeperCatchedBall.NotifyAction();
                break;
            case Event::Deflect:
                GameplayCallbacks::OnGoalKeeperHitBall.NotifyAction(kick);
                break;
            case Event::Wall:
                GameplayCallbacks::OnBallHitWall.NotifyAction();
                break;
            case Event::Frame:
                GameplayCallbacks::OnBallHitTheCrossbar.NotifyAction();
                break;
            case Event::Reached:
                GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
                break;
        }
    }
    // The routine gets one frame to act on the end of the path.
    scene.harness.Step();
    if (c.decidedAtOnce) {
        EXPECT_EQ(scene.kick->results, c.expected) << "decided without watching";
    }
    const float overview = scene.config->Kick().OverviewTime();
    // The division drops any fraction of a frame, and the five extra frames carry the run safely
    // past the end of the watching time. For cases decided at once, this also shows that nothing
    // more is registered later.
    scene.harness.StepFrames(static_cast<int>(overview / kStep) + 5);
    EXPECT_EQ(scene.kick->results, c.expected);
    ASSERT_TRUE(kick->ShotResult.has_value());
    EXPECT_EQ(*kick->ShotResult, c.expected.front());
    // Nothing the flight listened to is still registered.
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reachedListeners);
    EXPECT_EQ(GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount(), frameListeners);
}

INSTANTIATE_TEST_SUITE_P(Cases, Resolver, ::testing::ValuesIn(kResolverCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KickController, TheOverviewWatchesForItsConfiguredTime) {
    kick->lastPositionResolve = PositionResolve::Undefined;
    PlaceBall({0, 1, 25});
    scene.kick->StartRoutine(scene.kick->BallMovementResolver());
    // Sent without a step in between, which works because StartRoutine runs the routine up to its
    // first wait, where its listeners are already registered.
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
    const int frames = static_cast<int>(scene.config->Kick().OverviewTime() / kStep);
    // Stops just short of the limit with the ball still at z 25, so there must be no result yet.
    // Moving the ball to z 30.5 then settles the shot on the next frame, which shows that the ball
    // is checked throughout the watch and not just at its end.
    scene.harness.StepFrames(frames - 2);
    EXPECT_TRUE(scene.kick->results.empty()) << "still watching";
    PlaceBall({0, 1, 30.5f});
    scene.harness.Step();
    EXPECT_EQ(scene.kick->results, (std::vector<ShotResult>{ShotResult::AmazingGoal})) << "in off the frame";
}

TEST_F(KickController, AFlightStoppedWithItsOwnerLeavesNoListenerBehind) {
    const std::size_t reached = GameplayCallbacks::OnPredictionReached.ListenerCount();
    const std::size_t frame = GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount();
    scene.kick->StartRoutine(scene.kick->BallMovementResolver());
    // Exactly one listener is added to each event, and at once. Without this check the later
    // comparison would also pass if the routine had never listened.
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reached + 1);
    EXPECT_EQ(GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount(), frame + 1);
    engine::Destroy(scene.kick->gameObject());  // a forfeit or the scene going
    scene.harness.Step();
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reached);
    EXPECT_EQ(GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount(), frame);
    // Sends what would normally end the flight. With its owner gone nothing may react, so the
    // record stays without a result.
    GameplayCallbacks::OnBallHitTheCrossbar.NotifyAction();
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
    scene.harness.Step();
    EXPECT_FALSE(kick->ShotResult.has_value());
}

TEST_F(KickController, TheFirstRegisteredResultWins) {
    // The qualified call runs the base class's own version even if the test mode overrides it,
    // because the rule that a later result does not replace the first is kept there.
    scene.kick->KickControllerBase::RegisterResult(ShotResult::WallHit);
    scene.kick->KickControllerBase::RegisterResult(ShotResult::GoalkeeperCatched);
    EXPECT_EQ(kick->ShotResult, std::optional<ShotResult>(ShotResult::WallHit));
}

// ---- Where the predicted path ends up ----

struct PathCase {
    // Each prediction is a time, a position and a direction. The name has to be usable as a test
    // name, as in ResolverCase.
    const char* name;
    std::vector<SpinePrediction> predictions;
    PositionResolve expected;
};

class PathEnd : public KickController, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathEnd, ResolvesFromTheLastPointBeforeTheLine) {
    EXPECT_EQ(scene.kick->ResolveBallPositionAfterGoalPlane(GetParam().predictions), GetParam().expected);
}

// The result depends on where the path meets the goal plane. A path ending at (1, 1, 20) is
// carried on along its course and arrives inside the goal, so it scores. At x 3.66 it meets the
// post and stays Undefined, while x 4 is wide. If the first point is already past the line, that
// point decides: (0, 1, 31) scores although the path goes on to x 9. A single point with no
// direction can never arrive, so the search has to give up, as a miss.
const PathCase kPathCases[] = {
    {"NoPredictionsAreAMiss", {}, PositionResolve::Miss},
    {"IntoTheGoalScores", {{0, {0, 1, 10}, {}}, {0.5f, {0, 1, 29.9f}, {}}}, PositionResolve::Score},
    {"AShortPathIsFollowedOnPastTheLine",
     {{0, {1, 1, 10}, {}}, {0.5f, {1, 1, 20}, {}}},
     PositionResolve::Score},
    {"WideOfThePostMisses", {{0, {4, 1, 10}, {}}, {0.5f, {4, 1, 29.9f}, {}}}, PositionResolve::Miss},
    {"OntoThePostIsOnTheFrame",
     {{0, {3.66f, 1, 10}, {}}, {0.5f, {3.66f, 1, 29.9f}, {}}},
     PositionResolve::Undefined},
    {"OverTheBarMisses", {{0, {0, 3, 10}, {}}, {0.5f, {0, 3, 29.9f}, {}}}, PositionResolve::Miss},
    {"PastTheLineFromTheStartIsWhatItsFirstPointIs",
     {{0, {0, 1, 31}, {}}, {0.5f, {9, 1, 33}, {}}},
     PositionResolve::Score},
    {"OneLonePointStepsAlongItsOwnDirection", {{0, {0, 1, 29}, {0, 0, 5}}}, PositionResolve::Score},
    {"APathGoingNowhereGivesUpAsAMiss", {{0, {0, 1, 29}, {}}}, PositionResolve::Miss},
};

INSTANTIATE_TEST_SUITE_P(Cases, PathEnd, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- The predicted wall contact ----

TEST_F(KickController, AWallContactIsSignalledAtTheFirstStepPastItsTime) {
    // The signal comes on the first step whose time is later than the contact, not equal to it.
    // With steps of 0.02 s, a contact at 0.03 is passed at 0.04, the second step. One at 0.04 is
    // only equalled by the second step and so is signalled on the third, and one at 0 on the
    // first.
    struct Case {
        const char* name;
        float atTime;
        int signalledAfterSteps;
    };
    for (const Case& c : {Case{"between steps", 0.03f, 2}, Case{"exactly on a step", 0.04f, 3},
                          Case{"at the start", 0.0f, 1}}) {
        SCOPED_TRACE(c.name);
        // The collider reference is left empty, since the signal depends only on the prediction's
        // time.
        kick->WallHitInfo = std::make_shared<WallHitInfo>(engine::Ref<engine::Collider>{},
                                                          SpinePrediction{c.atTime, {0, 1, 20}, {0, 0, 1}});
        // Made anew for each case, so the count starts at zero and signals of the previous case
        // are not included.
        Heard<> wall(GameplayCallbacks::OnBallHitWall);
        scene.kick->PreCheckWorldCollisions();
        // Covers the steps before the expected one. For a contact at the start the loop body does
        // not run, as the very first step must signal.
        for (int step = 1; step < c.signalledAfterSteps; ++step) {
            scene.harness.Step();
            EXPECT_EQ(wall.count, 0) << "after step " << step;
        }
        scene.harness.Step();
        EXPECT_EQ(wall.count, 1);
        scene.harness.StepFrames(5);
        EXPECT_EQ(wall.count, 1) << "once";
    }
    // Removes the contact left by the last case, otherwise the final check would see its signal
    // again.
    kick->WallHitInfo.reset();
    Heard<> none(GameplayCallbacks::OnBallHitWall);
    scene.kick->PreCheckWorldCollisions();
    scene.harness.StepFrames(10);
    EXPECT_EQ(none.count, 0) << "no predicted contact, no signal";
}

// ---- The kick animation ----

TEST_F(KickController, EveryRepeatRateThSlowKickPlaysTheAlternative) {
    const ConfigBallKick& config = scene.config->Kick();
    const float slow = 17.0f;  // 61 km/h: slow, in the first speed band
    // These assertions guard the setup: if the configuration changed so that this power was no
    // longer slow, or the rate fell to 1, the pattern below would not test the switch between the
    // two variations.
    ASSERT_TRUE(config.IsLowPowerKick(slow));
    const KickSpeedData& band = config.GetAnimationVariant(slow);
    ASSERT_GT(band.altVariation.repeatRate, 1);
    std::vector<int> variants;
    // Runs two full cycles to show that the count carries on after an alternative. With a rate of
    // 3, kicks 3 and 6 would play the alternative and kicks 1, 2, 4 and 5 the default.
    for (int i = 0; i < 2 * band.altVariation.repeatRate; ++i) {
        kick->Power = slow;
        scene.kick->PrecalculateAnimationTime();
        variants.push_back(kick->kickAnimationVariant);
        const bool alternative = (i + 1) % band.altVariation.repeatRate == 0;
        EXPECT_EQ(kick->kickAnimationVariant,
                  alternative ? band.altVariation.animationVariant : band.defaultVariation.animationVariant)
            << "kick " << i + 1;
        // The sync duration must come from the same variation as the animation, or the two would
        // not match.
        EXPECT_EQ(kick->SyncDuration,
                  alternative ? band.altVariation.syncDuration : band.defaultVariation.syncDuration);
    }
    EXPECT_EQ(scene.attacker->LowSpeedShotsTaken, 2 * band.altVariation.repeatRate);
    // A fast kick plays its band's usual kick and does not count.
    kick->Power = 34.0f;
    // The count is compared again afterwards: a fast kick that raised it would shift which slow
    // kick gets the alternative.
    scene.kick->PrecalculateAnimationTime();
    EXPECT_EQ(kick->kickAnimationVariant,
              config.GetAnimationVariant(34.0f).defaultVariation.animationVariant);
    EXPECT_EQ(scene.attacker->LowSpeedShotsTaken, 2 * band.altVariation.repeatRate);
}

// ---- A bot's swipe ----

TEST_F(KickController, ABotsSwipeIsLimitedAndASwipeWithoutSpeedGetsOne) {
    // The curve and the speed are handled separately: 2.5 is cut to 1.7 while its speed of 0.9 is
    // kept, and a speed of 0.005 is replaced while its curve of 0.3 is kept. With no input at all
    // the curve is 0 and the speed is drawn.
    struct Case {
        const char* name;
        std::optional<FakeInputData> input;
        float curveWidth;
        std::optional<float> swipeSpeed;  // none: drawn
    };
    for (const Case& c : {Case{"kept as sent", FakeInputData{-0.8f, 0.6f}, -0.8f, 0.6f},
                          Case{"curve cut to the limit", FakeInputData{2.5f, 0.9f}, 1.7f, 0.9f},
                          Case{"too slow: drawn", FakeInputData{0.3f, 0.005f}, 0.3f, std::nullopt},
                          Case{"nothing sent", std::nullopt, 0.0f, std::nullopt}}) {
        SCOPED_TRACE(c.name);
        scene.kick->SetFakeInputDataForBots(c.input);
        // The fallback of -99 lies far from every expected width, so a curve that was never set
        // fails here instead of passing as 0.
        EXPECT_NEAR(kick->curveWidth.value_or(-99.0f), c.curveWidth, 1e-6f);
        if (c.swipeSpeed) {
            EXPECT_NEAR(kick->swipeSpeed, *c.swipeSpeed, 1e-6f);
        } else {
            // A drawn speed is random, so only its range can be checked here. The next test pins
            // the exact value.
            EXPECT_GE(kick->swipeSpeed, 0.0f);
            EXPECT_LE(kick->swipeSpeed, KickControllerBase::BotRedrawMaxSpeed);
            EXPECT_GE(std::fabs(kick->swipeSpeed), 0.0f);
        }
    }
}

TEST_F(KickController, ARedrawnSwipeSpeedComesFromTheBotsStreamOfTheMatch) {
    auto* initialiser = scene.initialiser;
    // Gives the initialiser the model whose random source is reseeded here, as the fixture has not
    // started a match.
    initialiser->gameModeData = model;
    model->Random().Reseed(99u);
    scene.kick->SetFakeInputDataForBots(FakeInputData{0.0f, 0.0f});
    const float first = kick->swipeSpeed;
    // The same seed restarts the bot's stream, so its first draw must repeat the controller's.
    // Exact equality holds only while the controller makes this draw first, with the same bounds
    // and from this stream; another draw before it would break the test.
    model->Random().Reseed(99u);
    engine::RandomSource& bot = model->Random().Stream(MatchRandomStream::Bot);
    EXPECT_EQ(first, bot.Range(0.0f, KickControllerBase::BotRedrawMaxSpeed));
}

// ---- Models ----

TEST_F(KickController, ACharacterAndSkinAreLoadedOnce) {
    scene.harness.Step();
    ASSERT_TRUE(scene.kick->playerInstance) << "the start-up loaded the player";
    const auto again =
        scene.kick->InstantiateCharacterInstance("Male_Human", "main", scene.container, scene.attacker);
    // A null result means that this character and skin were already there. The dictionary keeps
    // its one entry, so callers have to expect null for a repeated request.
    EXPECT_EQ(test_support::AwaitResult(scene.harness, again), nullptr);
    EXPECT_EQ(scene.kick->charactersInstanceDict.size(), 1u);
    // The same character with another skin counts as a new entry, so both parts decide whether
    // something is loaded.
    const auto other = scene.kick->InstantiateCharacterInstance("Male_Human", "opponent_alt_skin",
                                                                scene.container, scene.attacker);
    const std::shared_ptr<GameplayCharacterInstance> instance =
        test_support::AwaitResult(scene.harness, other);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->skinId, "opponent_alt_skin");
    EXPECT_EQ(instance->attackerBehaviour.Get(), scene.attacker);
    EXPECT_EQ(scene.kick->charactersInstanceDict.size(), 2u);
}

}  // namespace

namespace {

TEST(KickTurn, ATurnIsSetUpAtItsSpotWithANewRecord) {
    ShotScene scene;
    scene.kick->spot = {4.0f, 0.0f, 12.0f};
    std::vector<std::shared_ptr<KickEventData>> selected;
    // Registered before Start because the first turn is set up during it. The vector's address is
    // the key, used again at the end to remove the entry before the vector goes.
    GameplayCallbacks::OnPositionSelected.Register(GameplayCallbacks::KickEvent::Callback::Keyed(
        &selected, [&selected](std::shared_ptr<KickEventData> k) { selected.push_back(k); }));
    scene.Start();
    const std::shared_ptr<KickEventData> first = scene.kick->kickEventData;
    ASSERT_EQ(selected, (std::vector<std::shared_ptr<KickEventData>>{first}));
    // The spot lies on the ground at y 0, but the ball is placed by its centre, so its height is
    // the radius.
    EXPECT_TRUE(first->kickPosition == Vector3(4.0f, scene.kick->ballRadius, 12.0f));
    // Measured from the ball's centre to the goal's middle at ground level, so the vector also
    // drops by the radius. Distance and angle are both checked against it.
    const Vector3 toGoal = Vector3(0.0f, 0.0f, kGoalZ) - first->kickPosition;
    EXPECT_NEAR(first->distance, toGoal.magnitude(), 1e-4f);
    EXPECT_NEAR(first->angleDegrees, Vector3::Angle(toGoal, Vector3::Forward()), 1e-3f);
    EXPECT_EQ(first->activeAttacker.Get(), scene.attacker);
    EXPECT_NEAR(scene.container->transform()->position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(scene.container->transform()->position().z, 12.0f, 1e-5f);
    EXPECT_FALSE(scene.kick->IsKicking());
    EXPECT_FALSE(scene.pipeline.indicator->indicator->gameObject()->activeSelf())
        << "no ring before the shot";

    scene.kick->InitPositionData(1);
    // Must hold before back() is read, and shows that the new turn was announced exactly once.
    ASSERT_EQ(selected.size(), 2u);
    // Since `first` still holds the old record, its address can't be reused, and a different
    // pointer really means a different record.
    EXPECT_NE(scene.kick->kickEventData, first) << "a new record every turn";
    EXPECT_EQ(selected.back(), scene.kick->kickEventData);
    GameplayCallbacks::OnPositionSelected.Unregister(
        GameplayCallbacks::KickEvent::Callback::Keyed(&selected, [](std::shared_ptr<KickEventData>) {}));
}

// Start is never called, so there is no kick record yet. Both entry points have to return without
// using one: no trajectory is announced and no kick begins.
TEST(KickTurn, AKickBeforeItsTurnIsIgnored) {
    ShotScene scene;
    scene.harness.Step();
    Heard<std::shared_ptr<KickEventData>> computed(GameplayCallbacks::OnTrajectoryCreated);
    scene.kick->StartKick({0.0f, 1.0f, kGoalZ});
    scene.kick->SetFakeInputDataForBots(FakeInputData{0.1f, 0.5f});
    EXPECT_EQ(computed.count, 0);
    EXPECT_FALSE(scene.kick->IsKicking());
}

}  // namespace
