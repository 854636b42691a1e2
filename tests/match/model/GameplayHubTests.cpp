/*
 * Exercises the static events of GameplayCallbacks and the random streams of MatchRandom. The hub
 * tests register keyed handlers, notify the events, and then read what was heard or how many
 * listeners are left; destroying a GameplayEventsController is what empties part of the events.
 * Because the events are static they outlive a test, so the fixture empties them in its teardown.
 * The stream tests compare sequences of draws from equal and different seeds, and the last of them
 * installs static random sources that it has to reset itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/KickEventData.h"
#include "match/model/MatchRandom.h"
#include "match/model/ShotResultData.h"

namespace {

class GameplayHub : public ::testing::Test {
protected:
    // Handlers here capture test locals and heard by reference, so none may survive into the next
    // test. GoogleTest runs TearDown even when a fatal assertion ends the body early, and before
    // the fixture's members are destroyed.
    void TearDown() override { GlobalCallbacks::UnregisterAll(); }

    // Callers follow this with harness.Step() before they rely on the controller. The returned
    // pointer is used only for comparison; destruction goes through instance().
    static GameplayEventsController* MakeController(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<GameplayEventsController>();
    }

    engine::testing::Harness harness;
    std::vector<std::string> heard;
};

// Two empty references are enough, since the handlers in these tests keep or ignore the record and
// do not reach for the ball through it.
std::shared_ptr<KickEventData> Record() {
    return std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                           engine::Ref<BallSplineController>{});
}

TEST_F(GameplayHub, AHandlerMayUnregisterItselfWhileItIsNotified) {
    using Callback = GameplayCallbacks::KickEvent::Callback;
    int first = 0;
    int second = 0;
    // The lambda captures once by reference inside its own initializer. That works because the
    // body first runs at NotifyAction, when once is complete, and once lives until the test ends.
    const Callback once = Callback::Keyed(&first, [&](std::shared_ptr<KickEventData>) {
        ++first;
        // This runs while NotifyAction is still going through the handlers, so the removal must
        // neither skip nor repeat the handler registered after it.
        GameplayCallbacks::OnBallMovementStarted.Unregister(once);
    });
    GameplayCallbacks::OnBallMovementStarted.Register(once);
    GameplayCallbacks::OnBallMovementStarted.Register(
        Callback::Keyed(&second, [&](std::shared_ptr<KickEventData>) { ++second; }));

    // After the first call both counters are 1. The second call finds only the other handler,
    // which leaves first at 1 and takes second to 2.
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(Record());
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(Record());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2) << "the handler after it still ran in the same notification";
}

TEST_F(GameplayHub, AListenerMayKeepTheShotRecordPastTheTurn) {
    std::shared_ptr<KickEventData> kept;
    GameplayCallbacks::OnPositionSelected.Register(GameplayCallbacks::KickEvent::Callback::Keyed(
        &kept, [&](std::shared_ptr<KickEventData> record) { kept = std::move(record); }));
    {
        // turn gives up its share at the closing brace, so from there on kept is what holds the
        // record. The value 3 shows that the listener got this record and not a fresh one.
        auto turn = Record();
        turn->roundIdx = 3;
        GameplayCallbacks::OnPositionSelected.NotifyAction(turn);
    }
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->roundIdx, 3);
}

TEST_F(GameplayHub, TheScenesEndDropsItsShotResultHandlersButNotTheKickTimeoutOnes) {
    MakeController("Events");
    harness.Step();
    GameplayCallbacks::OnShotResult.Register(GenericVoidDelegate<const ShotResultData&>::Callback::Keyed(
        &heard, [&](const ShotResultData&) { heard.push_back("stale shot result"); }));
    GameplayCallbacks::OnKickTimeout.Register(
        EmptyVoidDelegate::Callback::Keyed(&heard, [&] { heard.push_back("timeout"); }));
    GameplayCallbacks::OnReadyToStartFreeKick.Register(
        GenericVoidDelegate<std::shared_ptr<PlayerData>>::Callback::Keyed(
            &heard, [&](std::shared_ptr<PlayerData>) { heard.push_back("ready"); }));

    // The step after Destroy gives the engine a frame to carry out the removal. Notifying before
    // it could still reach the shot result handler.
    engine::Destroy(GameplayEventsController::instance()->gameObject());
    harness.Step();

    GameplayCallbacks::OnShotResult.NotifyAction(ShotResultData{});
    GameplayCallbacks::OnKickTimeout.NotifyAction();
    // A null player will do because the handler ignores its argument.
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(nullptr);
    // The order follows the two notifications above, and the missing "stale shot result" shows
    // that OnShotResult was emptied.
    EXPECT_EQ(heard, (std::vector<std::string>{"timeout", "ready"}));
    // Notifying an event without handlers does nothing.
    GameplayCallbacks::OnPositionSelected.NotifyAction(Record());
}

TEST_F(GameplayHub, EveryClearedEventIsEmptyAfterTheScenesEnd) {
    MakeController("Events");
    harness.Step();
    // One key serves all 19 registrations. Each event keeps its own list, so the shared key does
    // not make one registration replace another.
    const auto key = &heard;
    using Kick = GameplayCallbacks::KickEvent::Callback;
    // The loops and the single calls below give each of the 19 events exactly one handler. A later
    // count of 0 therefore means the controller cleared it, and 1 means it was left alone.
    for (GameplayCallbacks::KickEvent* event :
         {&GameplayCallbacks::OnPositionSelected, &GameplayCallbacks::OnTrajectoryCreated,
          &GameplayCallbacks::OnBallMovementPreStart, &GameplayCallbacks::OnBallMovementStarted,
          &GameplayCallbacks::OnGoalKeeperHitBall, &GameplayCallbacks::OnMissedTriggerActivated,
          &GameplayCallbacks::OnPredictionReached})
        event->Register(Kick::Keyed(key, [](std::shared_ptr<KickEventData>) {}));
    for (EmptyVoidDelegate* event :
         {&GameplayCallbacks::OnFailToDrawTrajectory, &GameplayCallbacks::OnMatchFinished,
          &GameplayCallbacks::OnGoalkeeperCatchedBall, &GameplayCallbacks::OnBallHitWall,
          &GameplayCallbacks::OnBallHitTheCrossbar, &GameplayCallbacks::OnKickTimeout,
          &GameplayCallbacks::OnStartTurnMinigame})
        event->Register(EmptyVoidDelegate::Callback::Keyed(key, [] {}));
    GameplayCallbacks::OnPlayerKickTimerUpdated.Register(
        GenericVoidDelegate<std::shared_ptr<PlayerData>, float>::Callback::Keyed(
            key, [](std::shared_ptr<PlayerData>, float) {}));
    GameplayCallbacks::OnShotResult.Register(
        GenericVoidDelegate<const ShotResultData&>::Callback::Keyed(key, [](const ShotResultData&) {}));
    GameplayCallbacks::IncrementMinigameScore.Register(
        GenericVoidDelegate<int>::Callback::Keyed(key, [](int) {}));
    GameplayCallbacks::OnKickTimerMinigameUpdated.Register(
        GenericVoidDelegate<float>::Callback::Keyed(key, [](float) {}));
    GameplayCallbacks::OnReadyToStartFreeKick.Register(
        GenericVoidDelegate<std::shared_ptr<PlayerData>>::Callback::Keyed(
            key, [](std::shared_ptr<PlayerData>) {}));

    engine::Destroy(GameplayEventsController::instance()->gameObject());
    harness.Step();

    const std::vector<std::size_t> cleared{GameplayCallbacks::OnPositionSelected.ListenerCount(),
                                           GameplayCallbacks::OnTrajectoryCreated.ListenerCount(),
                                           GameplayCallbacks::OnBallMovementStarted.ListenerCount(),
                                           GameplayCallbacks::OnFailToDrawTrajectory.ListenerCount(),
                                           GameplayCallbacks::OnMatchFinished.ListenerCount(),
                                           GameplayCallbacks::OnGoalKeeperHitBall.ListenerCount(),
                                           GameplayCallbacks::OnGoalkeeperCatchedBall.ListenerCount(),
                                           GameplayCallbacks::OnBallHitWall.ListenerCount(),
                                           GameplayCallbacks::OnMissedTriggerActivated.ListenerCount(),
                                           GameplayCallbacks::OnPlayerKickTimerUpdated.ListenerCount(),
                                           GameplayCallbacks::OnBallMovementPreStart.ListenerCount(),
                                           GameplayCallbacks::OnShotResult.ListenerCount()};
    // The two lists split the 19 events into 12 and 7. When an event changes sides, its entry has
    // to move and both sizes have to follow.
    EXPECT_EQ(cleared, std::vector<std::size_t>(12, 0));
    const std::vector<std::size_t> kept{GameplayCallbacks::OnBallHitTheCrossbar.ListenerCount(),
                                        GameplayCallbacks::IncrementMinigameScore.ListenerCount(),
                                        GameplayCallbacks::OnReadyToStartFreeKick.ListenerCount(),
                                        GameplayCallbacks::OnPredictionReached.ListenerCount(),
                                        GameplayCallbacks::OnKickTimeout.ListenerCount(),
                                        GameplayCallbacks::OnStartTurnMinigame.ListenerCount(),
                                        GameplayCallbacks::OnKickTimerMinigameUpdated.ListenerCount()};
    EXPECT_EQ(kept, std::vector<std::size_t>(7, 1));
}

TEST_F(GameplayHub, AControllerReplacedByANewerScenesLeavesTheNewHandlers) {
    MakeController("Old scene");
    harness.Step();
    // The newer scene's controller wins; its listeners register before the old object is gone.
    GameplayEventsController* current = MakeController("New scene");
    GameplayCallbacks::OnShotResult.Register(GenericVoidDelegate<const ShotResultData&>::Callback::Keyed(
        &heard, [&](const ShotResultData&) { heard.push_back("new scene"); }));
    harness.Step();
    // Fatal on purpose: if the old controller were still the instance, the check on heard would
    // say nothing about the replacement.
    ASSERT_EQ(GameplayEventsController::instance(), current);
    // The handler was registered before the step that retires the old controller. Had that one
    // emptied the hub on its way out, heard would be empty here.
    GameplayCallbacks::OnShotResult.NotifyAction(ShotResultData{});
    EXPECT_EQ(heard, std::vector<std::string>{"new scene"});
}

TEST_F(GameplayHub, TheSoftRebootClearsTheHubToo) {
    // No controller exists in this test, and the controller's end leaves this event alone anyway,
    // so only UnregisterAll can bring the count to 0.
    GameplayCallbacks::OnKickTimeout.Register(EmptyVoidDelegate::Callback::Keyed(&heard, [] {}));
    GlobalCallbacks::UnregisterAll();
    EXPECT_EQ(GameplayCallbacks::OnKickTimeout.ListenerCount(), 0u);
}

// ---- The match's random streams ----

std::vector<std::uint32_t> Draws(engine::RandomSource& source, int count) {
    // Drawing advances the source, so a second call on the same stream returns the following
    // values and not the same ones again.
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(source.NextUInt32());
    return draws;
}

TEST(MatchRandomStreams, OneSeedGivesTheSameDrawsWhateverTheOrderOfFirstUse) {
    MatchRandom a(77u);
    MatchRandom b(77u);
    // b asks for the effects stream first and draws from it heavily: the wall stream does not move.
    Draws(b.Stream(MatchRandomStream::Effects), 50);
    const auto bWall = Draws(b.Stream(MatchRandomStream::Wall), 8);
    const auto aWall = Draws(a.Stream(MatchRandomStream::Wall), 8);
    EXPECT_EQ(aWall, bWall);
    // Comparing addresses shows that a repeated request returns the existing stream. A new one
    // would start its sequence over.
    EXPECT_EQ(&a.Stream(MatchRandomStream::Wall), &a.Stream(MatchRandomStream::Wall))
        << "one stream per purpose";
}

TEST(MatchRandomStreams, PurposesAndSeedsDiffer) {
    MatchRandom random(77u);
    std::set<std::vector<std::uint32_t>> sequences;
    // The set merges equal sequences, so eight entries mean that no two of the purposes 1 to 8
    // share their first four draws.
    for (std::uint32_t purpose = 1; purpose <= 8; ++purpose)
        sequences.insert(Draws(random.Stream(static_cast<MatchRandomStream>(purpose)), 4));
    EXPECT_EQ(sequences.size(), 8u);
    MatchRandom other(78u);
    // The temporary MatchRandom lives until the end of the full expression, so its stream stays
    // valid while Draws reads it.
    EXPECT_NE(Draws(other.Stream(MatchRandomStream::Bot), 4),
              Draws(MatchRandom(77u).Stream(MatchRandomStream::Bot), 4));
    // 9 lies just past the valid purposes and must throw instead of quietly opening another
    // stream.
    EXPECT_THROW(random.Stream(static_cast<MatchRandomStream>(9)), std::invalid_argument);
}

TEST(MatchRandomStreams, ReseedingReplaysTheMatch) {
    MatchRandom random(5u);
    const auto first = Draws(random.Stream(MatchRandomStream::Spots), 6);
    random.ReplaceStream(MatchRandomStream::Scatter, std::make_shared<engine::RandomSource>(1u));
    // Without this the next six draws would be numbers seven to twelve of the Spots stream.
    // Reseeding with the same 5 takes it back to the first.
    random.Reseed(5u);
    EXPECT_EQ(Draws(random.Stream(MatchRandomStream::Spots), 6), first);
    EXPECT_EQ(random.Seed(), 5u);
}

TEST(MatchRandomStreams, NewSeedsComeFromTheirOwnSource) {
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(99u));
    engine::Random::SetShared(std::make_shared<engine::RandomSource>(5u));
    // A twin of the installed seed source: equal seeds give equal draws, so each NewSeed must
    // match the twin's next number and consume exactly one.
    engine::RandomSource expected(99u);
    // Draws from the shared source (menus, sounds) do not move the seeds of later matches.
    engine::Random::value();
    EXPECT_EQ(MatchRandom::NewSeed(), expected.NextUInt32());
    engine::Random::value();
    EXPECT_EQ(MatchRandom::NewSeed(), expected.NextUInt32());
    // Both sources are static and this test has no fixture to reset them. The checks above are
    // non-fatal, so these lines run even after a mismatch.
    MatchRandom::SetSeedSource(nullptr);
    engine::Random::SetShared(nullptr);
}

}  // namespace
