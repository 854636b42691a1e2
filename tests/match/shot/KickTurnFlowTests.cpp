/*
 * Plays whole turns on the shot scene: a drag casts a shot, the run-up, contact, flight and end
 * delay follow, and the turn ends in a result. The fakes and the game events write into one shared
 * list of step names, so a turn's order is checked by comparing that list with an expected one.
 * The later tests swap the attacker between player and bot, or remove the kick controller in the
 * middle of a shot. They then check that its flight handlers are gone and that the list stops
 * growing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ShotTestSupport.h"
#include "engine/core/Time.h"
#include "match/field/WallHitInfo.h"

using namespace shot_test;

namespace {

using Steps = std::vector<std::string>;
using KickEvent = std::shared_ptr<KickEventData>;

// Writes an event into a test's record of the turn while it lives, with the game time it came at.
template <class... Ts>
class Noted {
public:
    // Registers under its own address as the key. The callback keeps a reference to steps, so the
    // list must be declared before the Noted and outlive it.
    Noted(GenericVoidDelegate<Ts...>& event, Steps& steps, std::string name) : event_(event) {
        event_.Register(DelegateCallback<Ts...>::Keyed(this, [this, &steps, name](Ts...) {
            steps.push_back(name);
            at = engine::Time::time();
            ++count;
        }));
    }
    // The lambda passed here is a new, empty one, so what it shares with the registered callback
    // is the key. Without this, a later event would write into a list that died with its test.
    ~Noted() {
        event_.Unregister(DelegateCallback<Ts...>::Keyed(this, [](Ts...) {}));
    }
    // A copy would have another address, and so another key than the one registered, while the
    // callback would still write to the first object.
    Noted(const Noted&) = delete;
    Noted& operator=(const Noted&) = delete;
    int count = 0;
    // Overwritten by each further event, so it holds the time of the last one; it is meaningful
    // once count is above 0.
    float at = 0.0f;

private:
    GenericVoidDelegate<Ts...>& event_;
};

// How many listeners each event the flight's outcome listens to has.
struct FlightListeners {
    // The counts are read by the member initialisers, so creating an object takes the snapshot. A
    // later FlightListeners{} reads the events afresh and can be compared with an earlier one.
    std::size_t caught = GameplayCallbacks::OnGoalkeeperCatchedBall.ListenerCount();
    std::size_t deflected = GameplayCallbacks::OnGoalKeeperHitBall.ListenerCount();
    std::size_t walled = GameplayCallbacks::OnBallHitWall.ListenerCount();
    std::size_t frame = GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount();
    std::size_t reached = GameplayCallbacks::OnPredictionReached.ListenerCount();

    friend bool operator==(const FlightListeners&, const FlightListeners&) = default;
};

// Puts the separator before each step but the first: "run-up" and "contact" give "run-up,
// contact". Used for failure messages, where the whole turn so far explains more than a count.
std::string Joined(const Steps& steps) {
    std::string out;
    for (const std::string& s : steps) out += (out.empty() ? "" : ", ") + s;
    return out;
}

void DrawTo(ShotScene& scene, Vector3 goalPoint) {
    scene.input.Drag(scene.BallOnScreen(), scene.Screen(goalPoint), 20);
}

// ---- The order of a turn ----

TEST(KickTurnFlow, StartUpWaitsForTheInitialiserAndAShotRunsItsStepsInOrder) {
    ShotScene scene;
    Steps steps;
    // Controller and keeper write into the same list, which is what makes the order between their
    // steps visible.
    scene.kick->steps = &steps;
    scene.keeper->steps = &steps;
    scene.kick->preShotFrames = 3;
    // The test opens the second turn itself further down; a turn started on completion would
    // already have replaced the record.
    scene.kick->nextTurnOnComplete = false;
    scene.harness.StepFrames(30);
    EXPECT_EQ(steps, (Steps{"skins", "intro"})) << "no turn before the initialiser is ready";
    EXPECT_TRUE(scene.kick->kickControllerPhysics) << "the shot's physics is added at start-up";
    EXPECT_EQ(scene.kick->kickEventData, nullptr);

    // These listeners register before Start, because the first turn selects its position in there
    // and "position selected" would otherwise be lost.
    Noted<KickEvent> selected(GameplayCallbacks::OnPositionSelected, steps, "position selected");
    Noted<KickEvent> computed(GameplayCallbacks::OnTrajectoryCreated, steps, "trajectory");
    Noted<KickEvent> runUp(GameplayCallbacks::OnBallMovementPreStart, steps, "run-up");
    Noted<KickEvent> contact(GameplayCallbacks::OnBallMovementStarted, steps, "contact");
    scene.Start();
    // Fetched after Start, since the record is still null before it. The shared pointer keeps this
    // shot alive once the next turn has put another record in its place.
    const KickEvent shot = scene.kick->kickEventData;
    DrawTo(scene, {0.5f, 1.2f, kGoalZ});
    ASSERT_EQ(computed.count, 1) << Joined(steps);
    EXPECT_TRUE(scene.kick->IsKicking());

    float resultAt = 0.0f;
    ASSERT_TRUE(scene.harness.StepUntil([&] { return !scene.kick->results.empty(); }, 1500)) << Joined(steps);
    // Taken after StepUntil has returned, so it can lag the result by up to a frame; the
    // comparison of the delay below allows for that.
    resultAt = engine::Time::time();
    ASSERT_TRUE(scene.harness.StepUntil([&] { return scene.kick->kickCompletions == 1; }, 500));
    const float completedAt = engine::Time::time();

    // The whole list is compared, so a step that runs twice or an extra one fails as surely as one
    // in the wrong place.
    EXPECT_EQ(steps, (Steps{"skins", "intro", "start completed", "position selected", "trajectory",
                            "pre-shot delay", "run-up", "after kick", "keeper asked", "contact", "result",
                            "kick complete while kicking"}))
        << Joined(steps);
    // The run-up lasts the shot's sync time, and the end delay the configured one (one frame's slack).
    EXPECT_GT(shot->SyncDuration, 0.0f);
    EXPECT_NEAR(contact.at - runUp.at, shot->SyncDuration, kStep + 1e-4f);
    EXPECT_NEAR(completedAt - resultAt, scene.config->DelayBetweenRounds(), kStep + 1e-4f);

    // The next turn gets a fresh record and takes input again; the last shot keeps its own.
    scene.kick->InitPositionData(1);
    EXPECT_FALSE(scene.kick->IsKicking());
    EXPECT_NE(scene.kick->kickEventData, shot);
    EXPECT_TRUE(shot->ShotResult.has_value());
    EXPECT_FALSE(scene.kick->kickEventData->ShotResult.has_value());
    EXPECT_TRUE(scene.pipeline.input->gameObject()->activeSelf());
}

TEST(KickTurnFlow, ALineEndedWhileTheBallFliesIsIgnored) {
    ShotScene scene;
    scene.kick->nextTurnOnComplete = false;
    scene.Start();
    Steps steps;
    Noted<KickEvent> computed(GameplayCallbacks::OnTrajectoryCreated, steps, "trajectory");
    Heard<> failed(GameplayCallbacks::OnFailToDrawTrajectory);
    DrawTo(scene, {0.5f, 1.2f, kGoalZ});
    ASSERT_EQ(computed.count, 1);
    const KickEvent shot = scene.kick->kickEventData;
    // A copy of the target, so that a rewrite of the record by a later line would show.
    const Vector3 target = shot->initialTargetPosition;
    // The first end lies on the goal plane and would make a valid shot, the second near the top of
    // the screen and would miss. Between them they would raise either the trajectory event or the
    // failure event if the controller did not ignore them during a kick.
    for (const Vector2 end : {scene.Screen({-1.0f, 1.0f, kGoalZ}), Vector2{540.0f, 1900.0f}})
        scene.kick->OnLineDrawingComplete(end);
    EXPECT_EQ(computed.count, 1) << "no second shot";
    EXPECT_EQ(failed.count, 0) << "and no failed line either";
    EXPECT_TRUE(shot->initialTargetPosition == target);
    EXPECT_TRUE(scene.kick->IsKicking());
}

// ---- The player's and the bot's turns ----

struct AttackerCase {
    const char* name;
    bool bot;
};

// The same turn runs once with the scene's attacker and once with a bot put in through
// playerInstance, and the expectations switch on the bot flag.
class KickTurnAttacker : public ::testing::TestWithParam<AttackerCase> {};

TEST_P(KickTurnAttacker, ATurnShootsWithItsOwnAttackersSwipeAndEndsInAResult) {
    ShotScene scene;
    scene.kick->nextTurnOnComplete = false;
    scene.Start();
    // The bot is created in the player's case too, so that its curveRequests can prove it was left
    // alone there.
    auto* bot = engine::GameObject::Create("Bot")->AddComponent<StandInBot>();
    bot->config = scene.config;
    bot->Init(scene.model, scene.model->LocalPlayer());
    // Differs from the 0.6 in the simulated input below, so a bot shot using this value would fail
    // the swipe check.
    bot->drawSpeed = 0.25f;
    if (GetParam().bot) {
        auto instance = std::make_shared<GameplayCharacterInstance>();
        instance->charId = "Bot";
        instance->attackerBehaviour = bot;
        instance->worldContainer = scene.container;
        scene.kick->playerInstance = instance;
    }
    // Opens a new turn after playerInstance is set; the turn that Start opened began before the
    // bot was in place.
    scene.kick->InitPositionData(1);
    const KickEvent shot = scene.kick->kickEventData;
    AttackerBehaviourBase* expected =
        GetParam().bot ? static_cast<AttackerBehaviourBase*>(bot) : scene.attacker;
    ASSERT_EQ(shot->activeAttacker.Get(), expected);

    // A bot swipe handed over before a player's shot does not stand in for the player's drawing.
    scene.initialiser->StartKickAtPositionForBots({-1.0f, 1.0f, kGoalZ}, FakeInputData{0.4f, 0.6f});
    // No frame has been stepped since the call, so the kick must begin within it.
    ASSERT_TRUE(scene.kick->IsKicking());
    const float swipe = GetParam().bot ? 0.6f : scene.attacker->GetDrawingSpeed();
    EXPECT_NEAR(shot->swipeSpeed, swipe, 1e-6f);
    EXPECT_NEAR(shot->Power, expected->GetCurrentShotPowerValue(swipe), 1e-5f);
    EXPECT_EQ(bot->curveRequests, GetParam().bot ? 1 : 0) << "only a bot's path follows its simulated swipe";

    ASSERT_TRUE(scene.harness.StepUntil([&] { return scene.kick->kickCompletions == 1; }, 2000));
    ASSERT_EQ(scene.kick->results.size(), 1u);
    EXPECT_EQ(shot->ShotResult, std::optional<ShotResult>(scene.kick->results.front()));
    ASSERT_EQ(scene.keeper->asked.size(), 1u);
    EXPECT_EQ(scene.keeper->asked.front(), shot);
}

INSTANTIATE_TEST_SUITE_P(Cases, KickTurnAttacker,
                         ::testing::Values(AttackerCase{"Player", false}, AttackerCase{"Bot", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- A shot stopped with its controller (a forfeit, the scene unloading) ----

enum class Stop { Destroy, Deactivate };

struct StopCase {
    const char* name;
    // Steps until the moment the controller goes.
    std::function<bool(const Steps&)> reached;
    Stop how;
};

// Matches a whole entry, not a part of one: "kick" does not match "after kick".
bool Has(const Steps& steps, const char* step) {
    for (const std::string& s : steps)
        if (s == step) return true;
    return false;
}

class StoppedShot : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedShot, LeavesNoListenerBehindAndNothingRunsOn) {
    const StopCase& c = GetParam();
    ShotScene scene;
    Steps steps;
    scene.kick->steps = &steps;
    // Ten frames leave room to stop inside the delay, as the stop comes a frame after the awaited
    // step is seen.
    scene.kick->preShotFrames = 10;
    scene.Start();
    Noted<KickEvent> runUp(GameplayCallbacks::OnBallMovementPreStart, steps, "run-up");
    Noted<KickEvent> contact(GameplayCallbacks::OnBallMovementStarted, steps, "contact");
    Noted<> walled(GameplayCallbacks::OnBallHitWall, steps, "wall");
    // Taken after walled has registered, because OnBallHitWall is among the counted events. Taken
    // earlier, it would count the test's own listener as one left behind by the flight.
    const FlightListeners before;
    DrawTo(scene, {0.5f, 1.2f, kGoalZ});
    const KickEvent shot = scene.kick->kickEventData;
    // A wall contact late enough to be pending while the ball flies.
    shot->WallHitInfo = std::make_shared<WallHitInfo>(engine::Ref<engine::Collider>{},
                                                      SpinePrediction{0.3f, {0, 1, 20}, {0, 0, 1}});
    ASSERT_TRUE(scene.harness.StepUntil([&] { return c.reached(steps); }, 1500)) << Joined(steps);
    scene.harness.Step();
    // A copy, as steps goes on recording through the pointer held by the fakes and through the
    // Noted objects.
    const Steps at = steps;
    // Contact without a result means the ball is in flight. The counts must then be one higher
    // than before, or the release checked below would prove nothing.
    if (Has(at, "contact") && !Has(at, "result")) {
        ASSERT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), before.reached + 1);
        ASSERT_EQ(GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount(), before.frame + 1);
    }

    if (c.how == Stop::Destroy)
        engine::Destroy(scene.kick->gameObject());
    else
        scene.kick->gameObject()->SetActive(false);
    // The counts are read a frame after the stop, which gives the controller that long to let go
    // of its handlers.
    scene.harness.Step();
    EXPECT_TRUE(FlightListeners{} == before) << "every handler of the flight is released";

    // The ball and the keeper carry on in the scene; what they raise now reaches no dead controller.
    const std::optional<ShotResult> result = shot->ShotResult;
    // The flight's events are raised by hand except OnBallHitWall. That one is noted in steps, so
    // a "wall" entry would betray the pending wall contact firing after the stop.
    GameplayCallbacks::OnBallHitTheCrossbar.NotifyAction();
    GameplayCallbacks::OnGoalKeeperHitBall.NotifyAction(shot);
    GameplayCallbacks::OnGoalkeeperCatchedBall.NotifyAction();
    GameplayCallbacks::OnPredictionReached.NotifyAction(shot);
    scene.harness.StepFrames(200);
    // Holds for an empty result as well as for one already decided, as in the end delay; what
    // counts is that it does not change.
    EXPECT_EQ(shot->ShotResult, result) << "no result after the controller went";
    EXPECT_EQ(steps, at) << "nothing of the turn ran on (no contact, wall signal, result or next turn)";
}

// The cases follow the turn from delay to result. Deactivation is tried in flight as well, since
// the object then lives on but must release its handlers just the same.
const StopCase kStopCases[] = {
    {"DestroyedInThePreShotDelay", [](const Steps& s) { return Has(s, "pre-shot delay"); }, Stop::Destroy},
    {"DestroyedInTheRunUp", [](const Steps& s) { return Has(s, "run-up"); }, Stop::Destroy},
    {"DestroyedInFlight", [](const Steps& s) { return Has(s, "contact"); }, Stop::Destroy},
    {"DeactivatedInFlight", [](const Steps& s) { return Has(s, "contact"); }, Stop::Deactivate},
    {"DestroyedInTheEndDelay", [](const Steps& s) { return Has(s, "result"); }, Stop::Destroy},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoppedShot, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
