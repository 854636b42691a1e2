/*
 * Checks when a dummy in the wall jumps, which of its jump positions it takes and how its body
 * moves while the ball approaches. At the start of a turn the dummy chooses a jump target, and the
 * main collider as target means that it stands. When the ball starts to move, a dummy with a jump
 * target waits, rises and falls again, timed by the ball's speed and its distance. The tests send
 * the game's own callbacks, step the frames by hand and read the height of the body.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "FieldTestSupport.h"
#include "engine/tween/AnimationCurve.h"
#include "match/field/DummyWallBehavior.h"
#include "match/field/WallController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "scenes/match/WallBuilder.h"

using namespace field_test;

namespace {

// One dummy standing 10 m in front of the kick spot at the origin, its jump heights 0.2, 0.35 and 0.5 m.
class Dummy : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        // The last argument is the jump chance: 1 makes every turn a jump and 0 makes none. Tests
        // of the movement need the first, since otherwise the dummy might stand.
        session.config = ConfigWithLeagues({League("League_Always", 10, 30, 0, 0, "", 1.0f),
                                            League("League_Never", 10, 30, 0, 0, "", 0.0f)});
    }

    // The wall has one element, and its single size consists of just that element. The element is
    // switched on here before its behaviour is handed out. The number of heights sets the number
    // of jump positions.
    DummyWallBehavior* Build(std::vector<float> jumpHeights = {0.2f, 0.35f, 0.5f}) {
        WallBuilder::Data data;
        data.elementX = {0.0f};
        data.sizes = {{0}};
        data.jumpHeights = std::move(jumpHeights);
        WallController* wall = WallBuilder::Build(data, nullptr);
        wall->transform()->SetPosition({0.0f, 0.0f, 10.0f});
        GameObject* element = wall->wallElementsAll.front().Get();
        element->SetActive(true);
        return element->GetComponent<DummyWallBehavior>();
    }

    void PlayLeague(const std::string& league) { Play(FreeKicks(GameModeType::FreeKicks, league)); }

    float Height(DummyWallBehavior* dummy) const { return dummy->visual->transform()->localPosition().y; }

    // The power is the ball's speed in metres per second, from which the dummy works out the time
    // of arrival.
    std::shared_ptr<KickEventData> Kick(float power) {
        auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                    engine::Ref<BallSplineController>{});
        kick->Power = power;
        return kick;
    }

    // The body's height each frame of 0.01 s from the kick until the jump has ended.
    std::vector<float> JumpHeights(DummyWallBehavior* dummy, float power) {
        // A target has to be chosen before this call. For a standing dummy animateVisual stays
        // false, the loop does not run and the list is empty. The cap of 200 frames, 2 s, ends the
        // loop if a jump does not finish.
        GameplayCallbacks::OnBallMovementStarted.NotifyAction(Kick(power));
        std::vector<float> heights;
        for (int frame = 0; frame < 200 && dummy->animateVisual; ++frame) {
            harness.Step(0.01f);
            heights.push_back(Height(dummy));
        }
        return heights;
    }

    // Gives the index of the first frame above the level, or -1 if there is none. Index i holds
    // the height after i + 1 steps, so at 0.01 s a frame index 15 is 0.16 s after the kick.
    static int FirstAbove(const std::vector<float>& heights, float level) {
        for (std::size_t i = 0; i < heights.size(); ++i)
            if (heights[i] > level) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(Dummy, WaitsSoItIsAtTheTopWhenASlowBallArrives) {
    PlayLeague("League_Always");
    DummyWallBehavior* dummy = Build();
    dummy->ResetWall();
    ASSERT_NE(dummy->jumpTarget, dummy->mainCollider);
    const float top = dummy->jumpTarget->transform()->localPosition().y;
    // 25 m/s over 10 m: 0.4 s to arrive, so 0.15 s of waiting and a rise of 0.25 s.
    const std::vector<float> heights = JumpHeights(dummy, 25.0f);
    const int liftOff = FirstAbove(heights, 0.0f);
    // The ranges allow a frame or two around the computed times: lift-off near frame 15 and the
    // top near frame 40. With a fall of another 0.25 s the jump ends after about 65 frames.
    EXPECT_GE(liftOff, 14);
    EXPECT_LE(liftOff, 16);
    const int atTop = FirstAbove(heights, top - 1e-4f);
    EXPECT_GE(atTop, 38);
    EXPECT_LE(atTop, 41);
    for (float h : heights) EXPECT_LE(h, top + 1e-5f);
    EXPECT_FLOAT_EQ(heights.back(), 0.0f);
    EXPECT_LE(heights.size(), 68u) << "down again after a fall as long as the rise";
    EXPECT_FALSE(dummy->animateVisual);
}

TEST_F(Dummy, RisesAtOnceForAFastBall) {
    PlayLeague("League_Always");
    DummyWallBehavior* dummy = Build();
    dummy->ResetWall();
    const float top = dummy->jumpTarget->transform()->localPosition().y;
    // 50 m/s over 10 m: 0.2 s, within the longest rise.
    const std::vector<float> heights = JumpHeights(dummy, 50.0f);
    // The ball arrives sooner than the longest rise of 0.25 s, so there is no wait and the rise is
    // shortened to 0.2 s, about 20 frames.
    EXPECT_EQ(FirstAbove(heights, 0.0f), 0);
    const int atTop = FirstAbove(heights, top - 1e-4f);
    EXPECT_GE(atTop, 18);
    EXPECT_LE(atTop, 21);
    EXPECT_FLOAT_EQ(heights.back(), 0.0f);
}

TEST_F(Dummy, TheCurveNeverTakesTheBodyAboveTheJumpOrBelowTheGround) {
    PlayLeague("League_Always");
    // One level lies above the full height and one below zero, so without a clamp the body would
    // go to 1.6 times the jump height or into the ground.
    for (float level : {1.6f, -0.4f}) {
        DummyWallBehavior* dummy = Build();
        dummy->jumpCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, level);
        dummy->ResetWall();
        const float top = dummy->jumpTarget->transform()->localPosition().y;
        for (float h : JumpHeights(dummy, 30.0f)) {
            EXPECT_LE(h, top + 1e-5f) << level;
            EXPECT_GE(h, 0.0f) << level;
        }
        engine::Destroy(dummy->gameObject());
    }
}

namespace {

// The jumps are random and not scripted, so a case gives a range for 100 turns. Chances of 0 and 1
// allow a single count, while the others get a wide band that chance will hardly leave.
struct ChanceCase {
    const char* name;
    Played played;
    GameModeType mode;
    std::optional<std::string> league;
    bool simulation;
    int minJumps;  // of 100 turns
    int maxJumps;
};

const ChanceCase kChanceCases[] = {
    {"ALeagueWithChanceOneAlwaysJumps", Played::FreeKicks, GameModeType::FreeKicks, "League_Always", false,
     100, 100},
    {"ALeagueWithChanceZeroNeverJumps", Played::FreeKicks, GameModeType::FreeKicks, "League_Never", false, 0,
     0},
    {"ALeagueWithoutLayoutNeverJumps", Played::FreeKicks, GameModeType::FreeKicks, "League_9", false, 0, 0},
    {"ATournamentJumpsNowAndThen", Played::Plain, GameModeType::Tournament, std::nullopt, false, 8, 35},
    {"TheIntroNeverJumps", Played::FreeKicks, GameModeType::IntroMatch, std::nullopt, false, 0, 0},
    {"WithoutAnInitialiserItNeverJumps", Played::Nothing, GameModeType::FreeKicks, std::nullopt, false, 0, 0},
    {"TheSimulationTossesACoin", Played::Nothing, GameModeType::FreeKicks, std::nullopt, true, 30, 70},
};

class JumpChances : public Dummy, public ::testing::WithParamInterface<ChanceCase> {};

}  // namespace

TEST_P(JumpChances, FollowTheMatch) {
    const ChanceCase& c = GetParam();
    if (c.played == Played::FreeKicks) Play(FreeKicks(c.mode, c.league));
    if (c.played == Played::Plain) Play(std::make_shared<PlainModel>(c.mode));
    DummyWallBehavior* dummy = Build();
    dummy->SetSimulationWall(c.simulation);
    int jumps = 0;
    for (int turn = 0; turn < 100; ++turn) {
        // Selecting a position begins a turn and makes the dummy choose again, with no direct call
        // of ResetWall. A target other than the main collider counts as a jump.
        GameplayCallbacks::OnPositionSelected.NotifyAction(Kick(20.0f));
        if (dummy->jumpTarget != dummy->mainCollider) ++jumps;
    }
    EXPECT_GE(jumps, c.minJumps);
    EXPECT_LE(jumps, c.maxJumps);
}

INSTANTIATE_TEST_SUITE_P(Matches, JumpChances, ::testing::ValuesIn(kChanceCases),
                         [](const ::testing::TestParamInfo<ChanceCase>& info) { return info.param.name; });

TEST_F(Dummy, JumpsOnlyToItsSecondAndLaterPositionsAndShowsJustThatOne) {
    PlayLeague("League_Always");
    DummyWallBehavior* dummy = Build();
    std::set<engine::GameObject*> used;
    // Sixty turns are plenty for both allowed positions to come up, so the set can be compared
    // exactly; position 0 must be missing from it. In each turn the colliders and visuals have to
    // agree with the choice.
    for (int turn = 0; turn < 60; ++turn) {
        dummy->ResetWall();
        used.insert(dummy->jumpTarget.Get());
        int shown = 0;
        for (const auto& position : dummy->jumpPositions) shown += position->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(dummy->mainCollider->activeSelf());
        EXPECT_TRUE(dummy->jumpVisuals->activeSelf());
        EXPECT_FALSE(dummy->mainVisuals->activeSelf());
    }
    EXPECT_EQ(used,
              (std::set<engine::GameObject*>{dummy->jumpPositions[1].Get(), dummy->jumpPositions[2].Get()}));
}

TEST_F(Dummy, WithFewerThanTwoJumpPositionsItStands) {
    PlayLeague("League_Always");
    // The first position is not used for jumps, so a single one leaves nothing to choose and the
    // dummy stands even with a chance of 1.
    DummyWallBehavior* dummy = Build({0.4f});
    for (int turn = 0; turn < 10; ++turn) {
        dummy->ResetWall();
        EXPECT_EQ(dummy->jumpTarget, dummy->mainCollider);
        EXPECT_TRUE(dummy->mainCollider->activeSelf());
        EXPECT_TRUE(dummy->mainVisuals->activeSelf());
    }
    EXPECT_TRUE(JumpHeights(dummy, 25.0f).empty()) << "a standing dummy does not jump";
}
