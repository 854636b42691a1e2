/*
 * Tests which save the keeper picks for a given flight. AllSaves works out every possible save by
 * brute force, and the keeper's own search must agree with the head and the length of that list.
 * The table tests use small hand-made reach sets on straight flights, where the right answer
 * follows from the geometry; the last test repeats the comparison with the shipped reaches on real
 * flights. In each of them the skill value has to be given before the search, since it sets the
 * step speed, the reaction time and the access to high-skill dives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "KeeperTestSupport.h"
#include "match/field/WallHitInfo.h"

using namespace keeper_test;
using Save = GoalKeeperController::SimulatedGoalkeeperReactionData;
using Reaction = GoalKeeperBuilder::Reaction;

namespace {

// Every save that works, in the order the keeper finds them, then the nearest first with the order among
// equals kept: the full list the keeper's answer must agree with.
std::vector<Save> AllSaves(const GoalKeeperController& keeper, const std::vector<SpinePrediction>& p,
                           Vector3 destination) {
    const Vector3 k = keeper.CurrentKeeper()->transform()->position();
    const float dx = destination.x - k.x;
    // The first pass steps along x alone, towards the side of the destination. Within 1e-5 of
    // straight ahead there is no side, and the zero vector makes the keeper stand still.
    const Vector3 sideways =
        std::fabs(dx) > 1e-5f ? Vector3(dx > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f) : Vector3();
    // Height is dropped so that the step stays on the ground. From (0, 0, 31) to a destination of
    // (-1, 1, 30) this gives (-1, 0, -1), normalised to about (-0.707, 0, -0.707).
    const Vector3 flat(destination.x - k.x, 0.0f, destination.z - k.z);
    const Vector3 direct = flat.magnitude() > 1e-5f ? flat.normalized() : Vector3();
    std::vector<Save> all;
    for (const Vector3& d : {sideways, direct}) {
        // Here i is the sample at which the reaction starts and j a later one at which the ball is
        // met. The nesting of pass, start, reaction and contact fixes the order of discovery,
        // which later settles ties.
        for (std::size_t i = 0; i < p.size(); ++i) {
            for (const auto& r : keeper.allReactions) {
                // The limit itself is allowed: 0.9 opens the high-skill reactions, 0.89 does not.
                if (r->highSkillReaction && keeper._gkMinigameResult < 0.9f) continue;
                // The reach centre is carried along by the step up to the start of the reaction
                // and stays there afterwards. At 2.5 m/s and a start at 0.4 s it has moved 1 m.
                const Vector3 a =
                    r->PointRelativeToKeeper->position() + d * keeper.KeeperStepSpeed() * p[i].atTime;
                for (std::size_t j = i + 1; j < p.size(); ++j) {
                    // A higher reaction factor shortens the move: 0.5 s at a factor of 4 needs
                    // 0.125 s. A factor of 0 gives infinity, which no time span can exceed, so an
                    // unskilled keeper finds no save.
                    const float needed = keeper.KeeperReaction() > 0.0f
                                             ? r->Success.reactionDuration / keeper.KeeperReaction()
                                             : INFINITY;
                    // The ball's radius counts against the reach, so the ball has to fit inside it
                    // entirely. The time left must be strictly more than the time needed; an exact
                    // match is no save.
                    if ((p[j].position - a).magnitude() + keeper.ballRadius <= r->MaxDistance &&
                        (p[j].atTime - p[i].atTime) - needed > 0.0f)
                        all.push_back({p[i].atTime, p[j].atTime, 0.0f, p[i].position, r, d});
                }
            }
        }
        // Two or more saves end the search after the sideways pass. With a single one the straight
        // pass still runs, and its finds are added behind that one.
        if (all.size() > 1) break;
    }
    // The sort has to be stable: saves of equal distance must keep their order of discovery, or
    // the front element would not be a fixed answer. The ranking goes by the reaction's own
    // distance, not by how close the ball comes to the reach centre.
    std::stable_sort(all.begin(), all.end(), [](const Save& a, const Save& b) {
        return a.reaction->distanceFromReactionArea() < b.reaction->distanceFromReactionArea();
    });
    return all;
}

std::string NameOf(const std::optional<Save>& save) {
    return save ? save->reaction->PointRelativeToKeeper->gameObject()->name() : "none";
}

class KeeperDecisionTest : public KeeperTest {
protected:
    // A catch at the keeper's chest and a high-skill dive into the top corner on his right.
    static GoalKeeperBuilder::Data ChestAndCorner() {
        GoalKeeperBuilder::Data data;
        // Offsets are in the keeper's own frame and he faces down the z axis, so the corner at x
        // 2.5 lies on the negative x side of the world. The corner rows therefore shoot at x -2.5.
        data.reactions = {Reach("Chest", {0.0f, 1.0f, 0.3f}, 1.0f, 0.5f, true, 0.1f, 10, 1),
                          Reach("Corner", {2.5f, 2.0f, 0.3f}, 0.9f, 0.5f, false, 2.5f, 5, 2, true)};
        data.failureReactions = {Fall()};
        return data;
    }
    // Runs the search alone, which exposes the chosen save and the number of candidates; starting
    // the reaction answers just yes or no.
    GoalKeeperController::SaveSimulation Simulate(const std::shared_ptr<KickEventData>& kick) const {
        return keeper->SimulateBallAheadForGoalkeeperReactions(kick->SpinePredictionsList,
                                                               kick->ballDestinationGatePlanePosition);
    }
};

TEST_F(KeeperDecisionTest, TheSaveFollowsTheShotTheSkillAndTheWall) {
    struct Case {
        const char* name;
        Vector3 from, to;
        std::optional<float> skill;  // none: no skill value since the last shot
        bool wall;
        const char* save;
    };
    const Case cases[] = {
        {"a shot at the keeper is caught standing", {0, 1, 5}, {0, 1, 30}, 1.0f, false, "Chest"},
        {"without a skill value nothing is saved", {0, 1, 5}, {0, 1, 30}, std::nullopt, false, "none"},
        {"a skill value of 0 saves nothing", {0, 1, 5}, {0, 1, 30}, 0.0f, false, "none"},
        {"a predicted wall contact leaves no save", {0, 1, 5}, {0, 1, 30}, 1.0f, true, "none"},
        {"the corner dive needs a skill of 0.9", {-2.5f, 2, 5}, {-2.5f, 2, 30}, 0.89f, false, "none"},
        {"0.9 itself reaches the corner", {-2.5f, 2, 5}, {-2.5f, 2, 30}, 0.9f, false, "Corner"},
    };
    MakeKeeper(ChestAndCorner());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One keeper serves all the rows, so each begins with a fresh turn at the same spot. The
        // row without a skill value depends on the value of the row before it being gone.
        SetUpTurn(kKeeperSpot);
        if (c.skill) keeper->OnGoalkeeperMinigameTriggered(*c.skill);
        auto kick = Kick(Line(c.from, c.to, 0.5f));
        if (c.wall)
            kick->WallHitInfo = std::make_shared<WallHitInfo>(nullptr, kick->SpinePredictionsList[10]);
        const std::string expected = c.save;
        const bool simulated = expected != "none";
        // The search receives the samples and the destination but not the wall contact, so it
        // could still find the chest catch here. The wall rule is checked through the full call
        // below.
        if (!c.wall) {
            EXPECT_EQ(NameOf(Simulate(kick).best), expected);
        }
        EXPECT_EQ(keeper->StartGoalKeeperReactionAndWillHeSaveIt(kick), simulated);
        // The shot plays out before the next row.
        GameplayCallbacks::OnPredictionReached.NotifyAction(kick);
        harness.StepFrames(48);
    }
}

TEST_F(KeeperDecisionTest, StepsSidewaysFirstAndStraightAtTheDestinationOnlyWhenThatFindsAtMostOne) {
    // The keeper stands behind the goal line: stepping along the line cannot bring the near centre to the
    // ball, stepping straight at the destination can.
    const Vector3 behindTheLine{0.0f, 0.0f, 31.0f};
    const Reaction near = Reach("Near", {0.0f, 1.0f, 0.3f}, 0.6f, 0.5f, true, 0.5f, 1);      // at z 31
    // One metre more of forward offset brings the centre from z 31 to z 30, as the keeper faces
    // towards lower z. With a reach of 0.6, the centre at z 31 cannot get to a ball that stops at
    // z 30, while this one can.
    const Reaction onLine = Reach("OnLine", {0.0f, 1.0f, 1.3f}, 0.6f, 0.5f, true, 2.0f, 1);  // at z 30
    struct Case {
        const char* name;
        std::vector<Reaction> reactions;
        float shotX;
        const char* save;
        Vector3 stepDir;
    };
    // Each part of a unit step along the diagonal, about 0.707: the destination is 1 m to the side
    // and 1 m in front of the keeper.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"the sideways pass finds several: the nearer straight one is never tried",
         {near, onLine},
         -1.0f,
         "OnLine",
         {-1, 0, 0}},
        {"the sideways pass finds none: the straight pass is tried", {near}, -1.0f, "Near", {-h, 0, -h}},
        {"a destination straight ahead: the first pass stands still", {onLine}, 0.0f, "OnLine", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GoalKeeperBuilder::Data data;
        data.reactions = c.reactions;
        // A keeper keeps the reactions he was built with, so each row needs a new one; the old one
        // goes first so that two do not stand in the scene.
        if (keeper != nullptr) engine::DestroyImmediate(keeper->gameObject());
        MakeKeeper(data);
        SetUpTurn(behindTheLine);
        keeper->OnGoalkeeperMinigameTriggered(1.0f);
        auto kick = Kick(Line({c.shotX, 1, 5}, {c.shotX, 1, 30}, 1.0f));
        const GoalKeeperController::SaveSimulation found = Simulate(kick);
        EXPECT_EQ(NameOf(found.best), c.save);
        ASSERT_TRUE(found.best);
        EXPECT_NEAR(found.best->stepDir.x, c.stepDir.x, 1e-5f);
        EXPECT_NEAR(found.best->stepDir.z, c.stepDir.z, 1e-5f);
        // More than one save is what ends the search after the first pass. In the first row this
        // shows why the nearer reach, 0.5 against 2.0, was passed over.
        EXPECT_GT(found.candidateCount, 1u);
    }
}

TEST_F(KeeperDecisionTest, EqualDistancesGiveTheFirstSaveFoundOnEveryRun) {
    GoalKeeperBuilder::Data data;
    // Two catches the same distance from the keeper's centre, both reaching a shot at him.
    data.reactions = {Reach("RightHand", {0.3f, 1.0f, 0.3f}, 1.0f, 0.5f, true, 1.0f, 0, 1),
                      Reach("LeftHand", {-0.3f, 1.0f, 0.3f}, 1.0f, 0.5f, true, 1.0f, 0, 2),
                      Reach("Far", {0.0f, 1.0f, 0.3f}, 1.0f, 0.5f, true, 3.0f, 0, 3)};
    MakeKeeper(data);
    keeper->OnGoalkeeperMinigameTriggered(1.0f);
    auto kick = Kick(Line({0.1f, 1, 5}, {0.1f, 1, 30}, 0.75f));
    const std::vector<Save> all =
        AllSaves(*keeper, kick->SpinePredictionsList, kick->ballDestinationGatePlanePosition);
    // At least three saves must exist, otherwise there might be no tie to settle.
    ASSERT_GT(all.size(), 2u);
    // Repeating the search on the same kick shows that an earlier search leaves nothing behind
    // that changes the next answer.
    for (int run = 0; run < 3; ++run) {
        const GoalKeeperController::SaveSimulation found = Simulate(kick);
        EXPECT_EQ(found.candidateCount, all.size());
        ASSERT_TRUE(found.best);
        EXPECT_EQ(NameOf(found.best), "RightHand");
        EXPECT_EQ(found.best->reaction, all.front().reaction);
        // Exact comparison is right here: both times are read from the same sample list, not
        // calculated twice.
        EXPECT_EQ(found.best->startReactionTime, all.front().startReactionTime);
        EXPECT_EQ(found.best->deflectionTime, all.front().deflectionTime);
    }
}

// The shipped reach table against real flights: the keeper's answer is the full list's first save.
TEST_F(KeeperDecisionTest, TheShippedTableAgreesWithTheFullListOnRealFlights) {
    BuildGoalAndBall();
    MakeKeeper(ShippedData());
    struct Shot {
        Vector3 spot, destination;
        float kmh, skill;
    };
    const Shot shots[] = {{{0, 0.115f, 5}, {0, 1.1f, 30}, 90, 1.0f},
                          {{-4, 0.115f, 8}, {-2, 0.5f, 30}, 70, 0.7f},
                          {{3, 0.115f, 2}, {3.4f, 2.1f, 30}, 100, 1.0f},
                          {{0, 0.115f, 6}, {-1.2f, 1.6f, 30}, 120, 0.5f},
                          {{-2, 0.115f, 10}, {1, 0.3f, 30}, 65, 0.95f}};
    for (const Shot& s : shots) {
        auto kick = Flight(s.spot, s.destination, s.kmh);
        SetUpTurn(kKeeperSpot);
        keeper->OnGoalkeeperMinigameTriggered(s.skill);
        const GoalKeeperController::SaveSimulation found = Simulate(kick);
        const std::vector<Save> all = AllSaves(*keeper, kick->SpinePredictionsList, s.destination);
        EXPECT_EQ(found.candidateCount, all.size());
        // Finding no save is a valid result as long as both sides agree on it; there is then
        // nothing more to compare for that shot.
        ASSERT_EQ(found.best.has_value(), !all.empty());
        if (!found.best) continue;
        EXPECT_EQ(found.best->reaction, all.front().reaction);
        EXPECT_EQ(found.best->startReactionTime, all.front().startReactionTime);
        EXPECT_EQ(found.best->deflectionTime, all.front().deflectionTime);
    }
}

}  // namespace
