/*
 * Drives goal explosions, spline followers, shining edges and scrolling tiles through a harness
 * that advances 0.1 s per step, then compares their state with values worked out by hand. Where a
 * component must see its settings when it is enabled, its object is inactive while the fields are
 * filled in and is activated afterwards. Shot results reach the explosion through the static
 * GameplayCallbacks, and its slow motion changes the global time scale, so those tests must leave
 * that scale at 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/spline/Spline.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "match/ball/BallExplosionOnGoal.h"
#include "match/ball/EdgeShineScript.h"
#include "match/ball/PlaceOnSplinePath.h"
#include "match/ball/SplineFollower.h"
#include "match/ball/TileScrollScript.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"
#include "match/model/PlayerData.h"
#include "match/model/ShotResultData.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Online::Server::Models::ShotResult;

// Many expected values below are multiples of this step: at 4 m/s a follower moves 0.4 m per
// frame, and a tile at speed 10 moves 1 unit.
constexpr float kFrame = 0.1f;

// GoogleTest builds a new fixture for each test, so every test starts with its own harness.
class GoalEffects : public ::testing::Test {
protected:
    engine::testing::Harness harness{kFrame};
};

// ---------------------------------------------------------------- the goal explosion

struct ExplosionCase {
    // Used as the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    ShotResult result;
    bool localShooter;
    bool disabled;
    // The index refers to the entries list inside the test, not to this table. As -1 equals no
    // loop index, such a row expects every effect to stay hidden.
    int shown;  // index of the effect shown, -1 for none
};

// Read the rows against the three entries of the test: two for a local Goal and one for an
// opponent's AmazingGoal. A local AmazingGoal therefore matches on the result alone and shows
// nothing.
const ExplosionCase kExplosions[] = {
    {"LocalGoal", ShotResult::Goal, true, false, 0},
    {"OpponentsAmazingGoal", ShotResult::AmazingGoal, false, false, 2},
    {"AGoalWithoutAnEntryPlaysNothing", ShotResult::AmazingGoal, true, false, -1},
    {"AMissNeverExplodes", ShotResult::Miss, true, false, -1},
    {"SwitchedOff", ShotResult::Goal, true, true, -1},
};

// WithParamInterface is used instead of TestWithParam because GoalEffects already derives from
// testing::Test, and a second copy of that base would be ambiguous.
class GoalExplosion : public GoalEffects, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(GoalExplosion, ShowsTheFirstEntryOfTheResultAndShooter) {
    GameObject* root = GameObject::Create("Explosions");
    root->SetActive(false);
    auto* explosions = root->AddComponent<BallExplosionOnGoal>();
    // The first two entries are the same on purpose: a local Goal matches both, and only index 0
    // may be shown.
    const std::vector<std::pair<ShotResult, bool>> entries = {
        {ShotResult::Goal, true}, {ShotResult::Goal, true}, {ShotResult::AmazingGoal, false}};
    std::vector<engine::ParticleSystem*> effects;
    for (const auto& [result, local] : entries) {
        auto* effect =
            GameObject::Create("Explosion", root->transform())->AddComponent<engine::ParticleSystem>();
        // With automatic play off, isPlaying below can only be true because the explosion started
        // the effect, not because the root was activated.
        effect->SetPlayOnAwake(false);
        effects.push_back(effect);
        explosions->goalScoredEffectsList.push_back({result, local, effect, {}, 0.3f});
    }
    explosions->disableExplosion = GetParam().disabled;
    root->SetActive(true);

    // The effects are created active, so the selection callback has to hide them. This also gives
    // the shot below a known starting state.
    GameplayCallbacks::OnPositionSelected.NotifyAction(nullptr);
    for (auto* effect : effects)
        EXPECT_FALSE(effect->gameObject()->activeSelf()) << "hidden for the new turn";

    ShotResultData shot;
    shot.player = std::make_shared<PlayerData>();
    shot.player->isLocalPlayer = GetParam().localShooter;
    shot.shotResult = GetParam().result;
    // The listeners run inside this call, which is why the effects are checked without stepping a
    // frame.
    GameplayCallbacks::OnShotResult.NotifyAction(shot);
    // Comparing each index with the expected one catches an extra effect as well as a missing one.
    for (int i = 0; i < static_cast<int>(effects.size()); ++i) {
        EXPECT_EQ(effects[i]->gameObject()->activeSelf(), i == GetParam().shown) << i;
        EXPECT_EQ(effects[i]->isPlaying(), i == GetParam().shown) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Results, GoalExplosion, ::testing::ValuesIn(kExplosions),
                         [](const auto& info) { return std::string(info.param.name); });

// The curve's 0 to 1 is mapped onto a time scale of 0.1 to 1. After one frame 0.1 / 0.4 = 0.25 of
// the duration has passed, giving 0.1 + 0.9 x 0.25 = 0.325. Progress must count unscaled time for
// this to hold, otherwise the slow motion would stretch its own duration.
TEST_F(GoalEffects, TheSlowDownFollowsItsCurveAndAlwaysEndsAtNormalSpeed) {
    auto* explosions = GameObject::Create("Explosions")->AddComponent<BallExplosionOnGoal>();
    BallExplosionOnGoal::GoalScoredEffects slow;
    slow.timeScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    slow.timeScaleDuration = 0.4f;
    // The routine runs up to its first wait within StartRoutine, so the slow scale is visible
    // before any step.
    explosions->StartRoutine(explosions->StopTimeAndBringItBackSlowly(slow));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    harness.Step();
    EXPECT_NEAR(engine::Time::timeScale(), 0.1f + 0.9f * 0.25f, 1e-4f);
    // Five frames in total make 0.5 s, which is past the 0.4 s duration.
    harness.StepFrames(4);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // Stopped halfway (its object destroyed), it still gives the normal speed back.
    explosions->StartRoutine(explosions->StopTimeAndBringItBackSlowly(slow));
    harness.Step();
    // Guards the last check of this part: without a slowdown in progress, a final scale of 1 would
    // prove nothing.
    ASSERT_LT(engine::Time::timeScale(), 1.0f);
    engine::Destroy(explosions->gameObject());
    harness.Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);

    // Half a frame long. The scale is read straight after the start, so even a brief dip would be
    // seen. A new component is needed because the first one was destroyed above.
    slow.timeScaleDuration = 0.05f;
    auto* other = GameObject::Create("Other")->AddComponent<BallExplosionOnGoal>();
    other->StartRoutine(other->StopTimeAndBringItBackSlowly(slow));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "too short to slow anything";
}

// ---------------------------------------------------------------- spline helpers

// A spline 10 m long along +x at height 1, on an object of its own.
engine::Spline* Track(Vector3 at = {}) {
    GameObject* go = GameObject::Create("Track");
    go->transform()->SetPosition(at);
    auto* spline = go->AddComponent<engine::Spline>();
    // The second point of a node is a position, not an offset: the end node gives 10 + 10/3, a
    // third of the length beyond itself.
    spline->SetNodes({engine::SplineNode({0.0f, 1.0f, 0.0f}, {10.0f / 3.0f, 1.0f, 0.0f}),
                      engine::SplineNode({10.0f, 1.0f, 0.0f}, {10.0f + 10.0f / 3.0f, 1.0f, 0.0f})});
    return spline;
}

// Puts the follower on the spline's own object and a separate rider under its control, moving at 4
// m/s.
SplineFollower* Follow(engine::Spline* spline, SplineFollower::StopActionType action, bool reverse = false) {
    GameObject* rider = GameObject::Create("Rider");
    // The track arrives active. Switching it off while the fields are set and on again at the end
    // lets FollowOnEnable start with the right speed, direction and stop action.
    spline->gameObject()->SetActive(false);
    auto* follower = spline->gameObject()->AddComponent<SplineFollower>();
    follower->Follower = rider->transform();
    follower->FollowOnEnable = true;
    follower->UseSpeedMode = true;
    follower->DefaultSpeed = 4.0f;
    // Without smoothing the rider's facing is exact after one step, which the reversed follower's
    // check relies on.
    follower->smoothRotation = false;
    follower->stopAction = action;
    follower->Reverse = reverse;
    spline->gameObject()->SetActive(true);
    return follower;
}

TEST_F(GoalEffects, AStopFollowerCompletesOnceAndStops) {
    SplineFollower* follower = Follow(Track(), SplineFollower::StopActionType::Stop);
    int completed = 0;
    follower->OnPathComplete = [&completed] { ++completed; };
    harness.StepFrames(5);
    EXPECT_NEAR(follower->Follower->position().x, 2.0f, 1e-3f) << "4 m/s for half a second";
    EXPECT_NEAR(follower->GetProgress(), 0.2f, 1e-4f);
    // The 45 frames would cover 18 m on a 10 m track, so a follower that kept completing after the
    // end would be counted more than once.
    harness.StepFrames(40);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(follower->canFollow);
    EXPECT_NEAR(follower->Follower->position().x, 10.0f, 1e-3f);
}

TEST_F(GoalEffects, ALoopFollowerStartsAgainFromItsStart) {
    SplineFollower* forward = Follow(Track(), SplineFollower::StopActionType::Loop);
    harness.StepFrames(26);  // 10.4 m: past the end, back to the start
    // The 0.4 m of overshoot is dropped on the restart; carried over, the rate would be 0.4.
    EXPECT_NEAR(forward->rate, 0.0f, 1e-4f);
    EXPECT_TRUE(forward->canFollow);

    SplineFollower* backward = Follow(Track({0.0f, 0.0f, 5.0f}), SplineFollower::StopActionType::Loop, true);
    harness.Step();
    // In speed mode the rate is a distance in metres, whereas GetProgress gives a fraction of the
    // path.
    EXPECT_NEAR(backward->rate, 10.0f - 0.4f, 1e-3f) << "reversed, it starts at the end";
    EXPECT_NEAR(backward->Follower->forward().x, -1.0f, 1e-3f) << "and faces the way it travels";
    // Together with the first step this makes 26 frames again, so the follower passes the start
    // and returns to 10.
    harness.StepFrames(25);
    EXPECT_NEAR(backward->rate, 10.0f, 1e-3f);
}

TEST_F(GoalEffects, AFollowerNeverGoesBelowTheGroundAndKeepsItsLockedAxes) {
    // The spline runs at height 1 on an object at -3, so its world height is -2 and the rider must
    // be held at 0.
    SplineFollower* follower = Follow(Track({0.0f, -3.0f, 0.0f}), SplineFollower::StopActionType::Stop);
    // A locked axis keeps the rider's own coordinate: z stays at the 7 set below although the
    // spline lies at z 0, while x still advances by 0.4.
    follower->LockZ = true;
    follower->Follower->SetPosition({0.0f, 0.0f, 7.0f});
    harness.Step();
    EXPECT_EQ(follower->Follower->position(), Vector3(0.4f, 0.0f, 7.0f));
}

TEST_F(GoalEffects, PlaceOnSplinePathFollowsTheSplinesEditsAndNeedsASpline) {
    engine::Spline* spline = Track();
    GameObject* marker = GameObject::Create("Marker");
    marker->SetActive(false);
    auto* place = marker->AddComponent<PlaceOnSplinePath>();
    place->spline = spline;
    // Despite the name this is a fraction of the length: 0.5 gives x 5 on the 10 m spline and x 10
    // once it is 20 m long.
    place->DistanceOnSpline = 0.5f;
    place->applyOfffset = true;
    place->offset = {0.0f, 0.5f, 0.0f};
    marker->SetActive(true);
    harness.Step();
    EXPECT_EQ(marker->transform()->position(), Vector3(5.0f, 1.5f, 0.0f));
    // Both nodes change so that their second points stay a third of the new length ahead. The
    // marker itself is not touched and has to pick up the edit by the next step.
    spline->SetNode(1, engine::SplineNode({20.0f, 1.0f, 0.0f}, {20.0f + 20.0f / 3.0f, 1.0f, 0.0f}));
    spline->SetNode(0, engine::SplineNode({0.0f, 1.0f, 0.0f}, {20.0f / 3.0f, 1.0f, 0.0f}));
    harness.Step();
    EXPECT_NEAR(marker->transform()->position().x, 10.0f, 1e-3f);

    GameObject* lone = GameObject::Create("Lone");
    lone->transform()->SetPosition({1.0f, 2.0f, 3.0f});
    lone->AddComponent<PlaceOnSplinePath>();
    harness.Step();
    EXPECT_EQ(lone->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
}

// ---------------------------------------------------------------- surface effects

TEST_F(GoalEffects, TheEdgeShineSweepsItsOwnMaterialCopy) {
    GameObject* panel = GameObject::Create("Panel");
    panel->SetActive(false);
    auto* renderer = panel->AddComponent<engine::MeshRenderer>();
    auto* shine = panel->AddComponent<EdgeShineScript>();
    shine->shineDuration = 1.0f;
    // Without looping, the sweep rests at its end value, which makes the later check at 1.5 s
    // exact.
    shine->LoopShine = false;
    panel->SetActive(true);
    ASSERT_NE(shine->material, nullptr);
    EXPECT_EQ(shine->material, renderer->sharedMaterial()) << "the renderer's own copy";
    harness.StepFrames(5);
    // The sweep runs from -0.35 to 1.35 in 1 s, so half a second gives about 0.5. One frame moves
    // it by 0.17, which the tolerance of 0.2 covers.
    EXPECT_NEAR(shine->material->GetFloat("_ShineLocation"), -0.35f + 1.7f * 0.5f, 0.2f);
    EXPECT_FLOAT_EQ(shine->material->GetFloat("_ShinePower"), 0.1f);
    harness.StepFrames(10);
    EXPECT_FLOAT_EQ(shine->material->GetFloat("_ShineLocation"), 1.35f);
    shine->StartShine(0.0f);
    harness.Step();
    shine->StopShine();
    EXPECT_FLOAT_EQ(shine->material->GetFloat("_ShineLocation"), 0.0f);
    // Further frames show that the stopped sweep no longer writes to the material.
    harness.StepFrames(3);
    EXPECT_FLOAT_EQ(shine->material->GetFloat("_ShineLocation"), 0.0f);
}

TEST_F(GoalEffects, TheTileScrollsBetweenItsHeights) {
    GameObject* tile = GameObject::Create("Tile");
    tile->SetActive(false);
    auto* rect = engine::RectTransform::Ensure(tile);
    auto* scroll = tile->AddComponent<TileScrollScript>();
    scroll->image = rect;
    scroll->minY = 0.0f;
    scroll->maxY = 2.0f;
    scroll->speedY = 10.0f;
    tile->SetActive(true);
    // Activation alone puts the tile midway between its heights: (0 + 2) / 2 = 1.
    EXPECT_FLOAT_EQ(rect->position().y, 1.0f);
    // One frame moves the tile 10 x 0.1 = 1, from 1 to the upper limit 2, where the direction
    // turns. The two frames after that bring it to 0, where it turns again.
    harness.Step();
    EXPECT_FLOAT_EQ(rect->position().y, 2.0f);
    EXPECT_EQ(scroll->direction, -1);
    harness.StepFrames(2);
    EXPECT_FLOAT_EQ(rect->position().y, 0.0f);
    EXPECT_EQ(scroll->direction, 1);
}

}  // namespace
