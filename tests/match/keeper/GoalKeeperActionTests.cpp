/*
 * Drives the goalkeeper directly, without a match, through skill values, predicted ball paths and
 * gameplay events, and checks his animator, his model and the contacts he reports. The usual order
 * is a skill value, then the decision whether he will save the kick, then stepped frames during
 * which the reaction or dive plays out. Time is counted in frames of 1/64 second, so the expected
 * frame numbers follow from the reaction lengths. The fixture gives him one catch and one failing
 * dive, which makes the chosen reaction predictable.
 */
#include <gtest/gtest.h>

#include <string>

#include "KeeperTestSupport.h"
#include "engine/math/Quaternion.h"
#include "match/field/WallHitInfo.h"

using namespace keeper_test;

namespace {

class KeeperActionTest : public KeeperTest {
protected:
    void SetUp() override {
        // The base set-up has to run first; the keeper is then built from this small data set, so
        // reaction 7 means the catch and 20 the dive.
        KeeperTest::SetUp();
        GoalKeeperBuilder::Data data;
        // A chest catch (world (0, 1, 29.5), reaching 0.5 m past the ball's margin) and a dive that misses.
        data.reactions = {Reach("Chest", {0.0f, 1.0f, 0.3f}, 1.0f, 0.5f, true, 0.1f, 10, 7)};
        data.failureReactions = {Fall()};
        MakeKeeper(data);
    }
    int Reaction() const { return KeeperAnimator()->GetInteger(GoalKeeperController::ReactionName); }
    // Counts add up over the keeper's life, so tests that reuse him compare with a count taken
    // beforehand.
    int Triggers(const char* name) const {
        return KeeperAnimator()->TriggerCount(engine::Animator::StringToHash(name));
    }

    EventLog events;
};

// A shot straight at the chest, 1 s from the spot: the ball is within reach from 62/64 s on.
std::vector<SpinePrediction> AtTheChest() {
    return Line({0, 1, 5}, {0, 1, 30}, 1.0f);
}

TEST_F(KeeperActionTest, TheCatchComesAtTheDeflectionTimeCountedInFrames) {
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    auto kick = Kick(AtTheChest());
    ASSERT_TRUE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    // The reaction waits until what is left of the 62 frames fits its 0.5 s (32 frames), then plays at
    // its own pace.
    harness.StepFrames(29);
    EXPECT_EQ(Reaction(), 0);
    // 62 - 32 = 30, so the reaction starts in the thirtieth frame and not before.
    harness.Step();
    EXPECT_EQ(Reaction(), 7);
    EXPECT_FLOAT_EQ(KeeperAnimator()->speed(), 1.0f);
    // 30 + 31 = 61 frames bring no contact yet; the catch belongs to the 62nd.
    harness.StepFrames(31);
    EXPECT_EQ(events.catches, 0);
    harness.Step();
    EXPECT_EQ(events.catches, 1);
    EXPECT_EQ(events.deflections, 0);

    // Once the flight has ended the next shot needs a skill value of its own.
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
    harness.StepFrames(2);
    EXPECT_EQ(keeper->KeeperStepSpeed(), 0.0f);
    EXPECT_EQ(keeper->KeeperReaction(), 0.0f);
    // The flight's end after a contact must not report the catch a second time.
    EXPECT_EQ(events.catches, 1);
}

TEST_F(KeeperActionTest, AFlightThatEndsFirstBringsTheContactAtOnce) {
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    auto kick = Kick(AtTheChest());
    ASSERT_TRUE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    // At frame 40 the reaction, begun at 30, is still running and its contact is not due until 62.
    harness.StepFrames(40);
    GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
    // The event itself reports nothing; it lets the next step bring the contact.
    EXPECT_EQ(events.catches, 0);
    harness.Step();
    EXPECT_EQ(events.catches, 1);
}

TEST_F(KeeperActionTest, AReactionLeftLessTimeThanItTakesPlaysFaster) {
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    // A quarter-second flight: the ball is in reach after 14 frames, the reaction takes 32.
    auto kick = Kick(Line({0, 1, 23.75f}, {0, 1, 30}, 0.25f));
    ASSERT_TRUE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    // No frame has been stepped: with less time left than the reaction needs, it starts within the
    // call.
    EXPECT_EQ(Reaction(), 7);
    // Half a second squeezed into 14/64 gives a speed of 32/14, about 2.29.
    EXPECT_FLOAT_EQ(KeeperAnimator()->speed(), 0.5f / (14.0f / 64.0f));
    harness.StepFrames(13);
    EXPECT_EQ(events.catches, 0);
    harness.Step();
    EXPECT_EQ(events.catches, 1);
}

TEST_F(KeeperActionTest, WithoutASaveTheKeeperDivesUnlessTheWallWasHitDuringHisStep) {
    struct Case {
        const char* name;
        bool wallHit;
        int reaction;
        int idleTriggers;
    };
    const Case cases[] = {{"a dive that misses", false, 20, 0},
                          {"the wall took the ball: back to idle", true, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUpTurn(kKeeperSpot);
        // Taken after the turn is set up, so that triggers from the set-up or the previous case
        // are not counted.
        const int idleBefore = Triggers(GoalKeeperController::IdleName);
        // No skill value: nothing is saved and the keeper steps for the flight less his dive (48 frames).
        auto kick = Kick(Line({-1, 1, 5}, {-1, 1, 30}, 1.0f));
        EXPECT_FALSE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
        EXPECT_TRUE(KeeperAnimator()->GetBool(GoalKeeperController::SideStepActiveName));
        // The wall hit at frame 5 falls within the 48-frame step, and 5 + 45 = 50 frames take the
        // check just past its end.
        harness.StepFrames(5);
        if (c.wallHit) GameplayCallbacks::OnBallHitWall.NotifyAction();
        harness.StepFrames(45);
        EXPECT_FALSE(KeeperAnimator()->GetBool(GoalKeeperController::SideStepActiveName));
        EXPECT_EQ(Reaction(), c.reaction);
        EXPECT_EQ(Triggers(GoalKeeperController::IdleName) - idleBefore, c.idleTriggers);
        // Ends the flight and lets the routine run out, since the next case uses the same keeper.
        GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
        harness.StepFrames(30);
    }
}

TEST_F(KeeperActionTest, APredictedWallContactTakesTheFailurePathWhateverTheSkill) {
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    auto kick = Kick(AtTheChest());
    // Apart from this predicted contact, the kick and the skill are those that give a catch in the
    // first test.
    kick->WallHitInfo = std::make_shared<WallHitInfo>(nullptr, kick->SpinePredictionsList[20]);
    EXPECT_FALSE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick));
    harness.StepFrames(64);
    EXPECT_EQ(Reaction(), 20);
    EXPECT_EQ(events.catches + events.deflections, 0);
}

TEST_F(KeeperActionTest, SideStepsMoveTheModelOneUnitOverHalfASecond) {
    const float start = KeeperModel()->localPosition().x;
    keeper->SideStepRight();
    EXPECT_EQ(Triggers(GoalKeeperController::SideStepRightName), 1);
    // 16 of the step's 32 frames are half of it, hence half a unit.
    harness.StepFrames(16);
    EXPECT_FLOAT_EQ(KeeperModel()->localPosition().x, start + 0.5f);
    keeper->SideStepRight();  // a step under way finishes first
    // 16 + 24 = 40 frames would carry a second step on by 8 frames; the model resting at one unit
    // shows the request was dropped and not queued.
    harness.StepFrames(24);
    EXPECT_FLOAT_EQ(KeeperModel()->localPosition().x, start + 1.0f);
    EXPECT_EQ(Triggers(GoalKeeperController::SideStepRightName), 1);
    keeper->SideStepLeft();
    harness.StepFrames(40);
    EXPECT_FLOAT_EQ(KeeperModel()->localPosition().x, start);
    EXPECT_EQ(Triggers(GoalKeeperController::SideStepLeftName), 1);
}

TEST_F(KeeperActionTest, TheTurnSetUpPutsTheKeeperOnHisSpotFacingTheKick) {
    const Vector3 spot{1.5f, 0.02f, 29.0f};
    SetUpTurn(spot);
    const engine::Transform* model = KeeperModel();
    EXPECT_NEAR((model->position() - spot).magnitude(), 0.0f, 1e-5f);
    // Forward is close to -z, towards the kick, as the shots in these tests travel along +z.
    EXPECT_LT(model->forward().z, -0.99f);
    const engine::Transform* areas = keeper->reactionAreas.Get();
    EXPECT_EQ(areas->parent(), model);
    EXPECT_NEAR(areas->localPosition().z, -0.3f, 1e-5f);
    EXPECT_LT(engine::Quaternion::Angle(areas->rotation(), engine::Quaternion::Euler(0, 180, 0)), 0.01f);
    const IKCharUpdater& ik = *keeper->CurrentKeeper()->IKUpdater.Get();
    EXPECT_TRUE(ik.IsLookAtActive());
    EXPECT_FLOAT_EQ(ik.lookAtWeightTarget, 0.25f);
    EXPECT_FALSE(ik.IsIKActive());

    const int ready = Triggers(GoalKeeperController::ReadyName);
    // An empty path is enough here: the event alone makes him ready and raises the look-at weight.
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(Kick({}));
    EXPECT_EQ(Triggers(GoalKeeperController::ReadyName), ready + 1);
    EXPECT_FLOAT_EQ(ik.lookAtWeightTarget, 0.5f);
}

TEST_F(KeeperActionTest, TheShotsListenersGoWithTheRoutineAndTheTurnListenersWithTheKeeper) {
    const std::size_t reached = GameplayCallbacks::OnPredictionReached.ListenerCount();
    // The keeper already exists when this is read, so the count includes his own listener and must
    // fall by one when he is destroyed.
    const std::size_t positions = GameplayCallbacks::OnPositionSelected.ListenerCount();
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    keeper->StartGoalKeeperReactionAndWillHeSaveIt(Kick(AtTheChest()));
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reached + 1);
    // The next decision replaces the running one and its listener.
    keeper->StartGoalKeeperReactionAndWillHeSaveIt(Kick(AtTheChest()));
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reached + 1);
    // Destroys him with a reaction still pending, so the listener of that shot has to go along
    // with those of the turn.
    engine::DestroyImmediate(keeper->gameObject());
    EXPECT_EQ(GameplayCallbacks::OnPredictionReached.ListenerCount(), reached);
    EXPECT_EQ(GameplayCallbacks::OnPositionSelected.ListenerCount(), positions - 1);
}

TEST_F(KeeperTest, AKeeperWhoseModelDidNotLoadSavesNothingAndIgnoresTheTurn) {
    // Clearing the templates before building leaves the keeper without a model to load. The calls
    // below then have to return harmlessly, so reaching the end without a crash is part of the
    // check.
    engine::Templates::ClearForTesting();
    keeper = GoalKeeperBuilder::Build(ShippedData());
    harness.StepFrames(5);
    ASSERT_FALSE(keeper->GoalKeeperLoaded());
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    SetUpTurn(kKeeperSpot);
    keeper->SideStepLeft();
    EXPECT_FALSE(keeper->StartGoalKeeperReactionAndWillHeSaveIt(Kick(AtTheChest())));
    harness.StepFrames(5);
}

}  // namespace
