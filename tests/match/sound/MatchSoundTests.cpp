/*
 * Checks which sounds and crowd movements a match produces, and when. The MatchSound fixture puts
 * a small sound table, the built match sounds, a goal and an events controller on a manual clock;
 * tests raise gameplay callbacks or call the sound manager, step frames, then read the audio log,
 * the audio sources or the animator's trigger counts. Because the clock moves 0.05 s a frame by
 * default, fades and throttles are checked at chosen moments. Plain table-driven cases cover the
 * choice of kick sound, which needs no scene.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Harness.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/Initialiser.h"
#include "match/MatchTestSupport.h"
#include "match/ball/BallCollisionController.h"
#include "match/ball/BallPhysicsController.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/GameplayEventsController.h"
#include "match/model/KickEventData.h"
#include "match/model/ShotResultData.h"
#include "match/sound/ChangeMaterialBasedOnTurn.h"
#include "match/sound/HideWhenGkPerspective.h"
#include "match/sound/InGameSoundManager.h"
#include "scenes/match/GoalBuilder.h"
#include "scenes/match/MatchSoundBuilder.h"
#include "support/SoundsOn.h"

using engine::AudioLog;
using engine::GameObject;
using test_support::SoundsOn;
using ShotResult = Online::Server::Models::ShotResult;

namespace {

// After the clip name an entry may give its length in seconds and its volume: the cheer lasts 4 s
// at 0.9. Tests further down depend on these numbers, so changing one shifts their expected times
// and volumes.
std::shared_ptr<SoundsConfig> MatchTable() {
    auto table = std::make_shared<SoundsConfig>();
    table->list = {SoundsOn::Entry(SoundType::Ball_Foot_Slow, "foot_slow"),
                   SoundsOn::Entry(SoundType::Ball_Foot_Medium, "foot_medium"),
                   SoundsOn::Entry(SoundType::Ball_Foot_Fast, "foot_fast"),
                   SoundsOn::Entry(SoundType::Crowd_Idle, "murmur", 24.0f, 0.5f),
                   SoundsOn::Entry(SoundType::Crowd_Cheer, "cheer", 4.0f, 0.9f),
                   SoundsOn::Entry(SoundType::Crowd_Miss, "groan", 2.0f),
                   SoundsOn::Entry(SoundType::InGame_Match_Begin, "begin"),
                   SoundsOn::Entry(SoundType::Drumroll, "drum", 2.4f),
                   SoundsOn::Entry(SoundType::Goalkeeper_Grunt, "grunt"),
                   SoundsOn::Entry(SoundType::Goalkeeper_Laugh01, "laugh")};
    table->footstepList = {
        {ArenaGroundType::Grass, {SoundsOn::Entry(SoundType::Footstep_Grass01, "step_grass")}},
        {ArenaGroundType::Dirt, {SoundsOn::Entry(SoundType::Footstep_Dirt01, "step_dirt")}}};
    table->ballList = {{ArenaGroundType::Grass, {SoundsOn::Entry(SoundType::Ball_Grass01, "ball_grass")}},
                       {ArenaGroundType::Dirt, {SoundsOn::Entry(SoundType::Ball_Dirt01, "ball_dirt")}}};
    table->ballCollisionList = {
        {BallCollisionSoundType::Goalpost, {SoundsOn::Entry(SoundType::Ball_Goalpost01, "post")}},
        {BallCollisionSoundType::GoalkeeperHands,
         {SoundsOn::Entry(SoundType::Ball_Goalkeeper_Hands01, "hands")}},
        {BallCollisionSoundType::Net, {SoundsOn::Entry(SoundType::Ball_Net01, "net")}}};
    table->OnEnable();
    return table;
}

// A match scene's sound on a clock of 0.05 s frames: the sound manager loaded with the table above, the
// match sounds as the builder makes them, the goal and the events controller.
class MatchSound : public match_test::MatchModelTest {
protected:
    void SetUp() override {
        match_test::MatchModelTest::SetUp();
        MatchSoundBuilder::Data data;
        data.arenaSoundTypes = {{"Career_1", ArenaGroundType::Grass}, {"Career_2", ArenaGroundType::Dirt}};
        built = MatchSoundBuilder::Build(data, nullptr);
        GoalBuilder::Data goal;
        goal.variants.push_back({});
        GoalBuilder::Build(goal);
        GameObject::Create("Events")->AddComponent<GameplayEventsController>();
        // Two frames let the new components start; the log is then cleared so that start-up sounds
        // don't enter a test's counts.
        harness.StepFrames(2);
        AudioLog::Current().Clear();
    }
    void TearDown() override {
        // The callbacks are static, so listeners left on them would reach into the next test.
        GlobalCallbacks::UnregisterAll();
        match_test::MatchModelTest::TearDown();
    }

    std::size_t Played(const char* clip) const { return AudioLog::Current().CountClip(clip); }
    engine::AudioSource* Murmur() const { return built.crowd->idleAudioSource.Get(); }

    // Both ball references are empty: the kick carries a speed and no ball to follow, which is
    // enough for the sound handlers.
    std::shared_ptr<KickEventData> Kick(float power) {
        auto kick = std::make_shared<KickEventData>(engine::Ref<BallPhysicsController>{},
                                                    engine::Ref<BallSplineController>{});
        kick->Power = power;
        return kick;
    }
    static ShotResultData Result(ShotResult result) {
        ShotResultData shot;
        shot.shotResult = result;
        return shot;
    }

    engine::testing::Harness harness{0.05f};
    SoundsOn sounds{MatchTable()};
    MatchSoundBuilder::Built built;
};

struct KickSoundCase {
    const char* name;
    float power;  // metres per second
    int k;        // the draw among the three
    SoundType sound;
};

// In these rows speed alone picks the sound up to 40, and the draw k decides at 45: 1 is slow, 2
// medium, 3 fast. In the rows up to 40, k is a number that would draw a different sound, so a
// wrong use of the draw shows up: 40 with k = 3 expects slow, where a draw would give fast.
const KickSoundCase kKickSoundCases[] = {
    {"ThirtyIsMedium", 30.0f, 1, SoundType::Ball_Foot_Medium},
    {"FortyIsTheSlowOneAgain", 40.0f, 3, SoundType::Ball_Foot_Slow},
    {"TwentyIsSlow", 20.0f, 2, SoundType::Ball_Foot_Slow},
    {"ThirtyFiveIsFast", 35.0f, 1, SoundType::Ball_Foot_Fast},
    {"FortyFiveDrawsTheFirst", 45.0f, 1, SoundType::Ball_Foot_Slow},
    {"FortyFiveDrawsTheSecond", 45.0f, 2, SoundType::Ball_Foot_Medium},
    {"FortyFiveDrawsTheThird", 45.0f, 3, SoundType::Ball_Foot_Fast},
};

class KickSounds : public ::testing::TestWithParam<KickSoundCase> {};

}  // namespace

TEST_P(KickSounds, FollowTheShotSpeed) {
    EXPECT_EQ(InGameSoundManager::BallHitSound(GetParam().power, GetParam().k), GetParam().sound);
}

// The names double as test-name suffixes, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Speeds, KickSounds, ::testing::ValuesIn(kKickSoundCases),
                         [](const ::testing::TestParamInfo<KickSoundCase>& info) { return info.param.name; });

// Neither speed depends on the draw, so exact counts hold whatever random number comes up.
TEST_F(MatchSound, TheKickPlaysItsSpeedsSound) {
    built.sounds->PlayBallHitSound(*Kick(30.0f));
    built.sounds->PlayBallHitSound(*Kick(40.0f));
    EXPECT_EQ(Played("foot_medium"), 1u);
    EXPECT_EQ(Played("foot_slow"), 1u);
}

namespace {

struct ThrottleCase {
    const char* name;
    bool net;
    float gap;
    std::size_t played;
};

const ThrottleCase kThrottleCases[] = {
    {"PostsCloseTogetherPlayOnce", false, 0.05f, 1},
    {"PostsApartPlayTwice", false, 0.15f, 2},
    {"NetCloseTogetherPlaysOnce", true, 0.05f, 1},
    {"NetApartPlaysTwice", true, 0.15f, 2},
};

// MatchSound already brings the gtest Test base, so the parameter comes through
// WithParamInterface; TestWithParam would add a second one.
class Throttle : public MatchSound, public ::testing::WithParamInterface<ThrottleCase> {};

}  // namespace

TEST_P(Throttle, KeepsTwoContactsWithinATenthToOneSound) {
    const ThrottleCase& c = GetParam();
    // Puts the first contact 0.2 s further from the start of the scene, beyond the tenth under
    // test.
    harness.StepFrames(4);
    const auto hit = [&] {
        c.net ? built.sounds->PlayNetCollisionSound() : built.sounds->PlayGoalPostSound();
    };
    hit();
    // One frame as long as the gap: 0.05 s falls inside the tenth and keeps one sound, 0.15 s
    // falls outside and lets both play.
    harness.Step(c.gap);
    hit();
    EXPECT_EQ(Played(c.net ? "net" : "post"), c.played);
}

INSTANTIATE_TEST_SUITE_P(Contacts, Throttle, ::testing::ValuesIn(kThrottleCases),
                         [](const ::testing::TestParamInfo<ThrottleCase>& info) { return info.param.name; });

TEST_F(MatchSound, BallContactsSoundByWhatTheBallMeets) {
    // Starts each ball at height 1: above the pitch for x = 0, and already touching the top of the
    // dummy for x = 5, since the box reaches up to 1 and the ball's underside is at 0.885.
    auto makeBall = [](float x) {
        GameObject* ball = GameObject::Create("Ball");
        ball->transform()->SetPosition({x, 1.0f, 0.0f});
        ball->AddComponent<engine::SphereCollider>()->SetRadius(0.115f);
        ball->AddComponent<engine::Rigidbody>();
        ball->AddComponent<BallCollisionController>();
    };
    GameObject* pitch = GameObject::Create("Pitch");
    pitch->SetTag("FootballPitch");
    pitch->AddComponent<engine::PlaneCollider>();
    GameObject* dummy = GameObject::Create("Dummy");
    dummy->SetTag("DummyWall");
    dummy->transform()->SetPosition({5.0f, 0.5f, 0.0f});
    dummy->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    makeBall(0.0f);
    makeBall(5.0f);
    // This runs 1.5 s, while a fall of 0.885 m takes about 0.42 s at ordinary gravity. Bounces may
    // sound again, hence at least one.
    harness.StepFrames(30);
    EXPECT_GE(Played("ball_grass"), 1u) << "the pitch";
    EXPECT_GE(Played("hands"), 1u) << "the wall";
    EXPECT_EQ(Played("post"), 0u);
}

TEST_F(MatchSound, TheGroundFollowsTheCareerArena) {
    using Arena = InGameSoundManager::ArenaSoundType;
    // The same arena is listed twice with different grounds, so the order of the list matters to
    // the answer.
    const std::vector<Arena> list = {{"Career_1", ArenaGroundType::Sand},
                                     {"Career_1", ArenaGroundType::Dirt}};
    EXPECT_EQ(InGameSoundManager::GroundTypeOf(list, "Career_1"), ArenaGroundType::Dirt) << "the later entry";
    EXPECT_EQ(InGameSoundManager::GroundTypeOf(list, "Career_7"), ArenaGroundType::Grass) << "unlisted";

    // 60 career points stand on the second career step, which the scene's list puts on dirt.
    session.profile->gameProfile->arenaProfile.careerPoints = 60;
    GameObject* second = GameObject::Create("Sounds");
    // Kept inactive while the component is added, so that its arena list and the career points are
    // in place before it starts up on activation.
    second->SetActive(false);
    auto* manager = second->AddComponent<InGameSoundManager>();
    manager->arenaSoundTypes = {{"Career_2", ArenaGroundType::Dirt}};
    second->SetActive(true);
    harness.Step();
    EXPECT_EQ(manager->currentArenaId, "Career_2");
    manager->PlayCharacterFootstepSound();
    EXPECT_EQ(Played("step_dirt"), 1u);
}

TEST_F(MatchSound, GoalkeeperActionsHaveTheirSounds) {
    GameplayCallbacks::OnGoalKeeperHitBall.NotifyAction(Kick(20.0f));
    built.sounds->PlayGoalKeeperGruntSound();
    built.sounds->OnGoalkeeperLongJump();
    built.sounds->PlayGoalkeeperLaugh();
    EXPECT_EQ(Played("hands"), 1u);
    // Two grunts: one asked for directly, one from the long jump. The hands sound comes from the
    // callback rather than from a call.
    EXPECT_EQ(Played("grunt"), 2u);
    EXPECT_EQ(Played("laugh"), 1u);
}

TEST_F(MatchSound, TheMurmurLoopsFromTheStart) {
    ASSERT_TRUE(built.crowd->addedListeners);
    EXPECT_TRUE(Murmur()->isPlaying());
    EXPECT_EQ(Murmur()->clip(), "murmur");
    EXPECT_TRUE(Murmur()->loop());
    // 0.6 s, long enough for the murmur to settle at its table volume of 0.5.
    harness.StepFrames(12);
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.5f);
}

TEST_F(MatchSound, TheMurmurComesBackAtThreeQuartersOfACheer) {
    // Lets the murmur reach 0.5 first, so that the later drop to 0.1 is seen from full volume.
    harness.StepFrames(12);
    GameplayCallbacks::OnShotResult.NotifyAction(Result(ShotResult::Goal));
    EXPECT_EQ(built.crowd->reactionAudioSource->clip(), "cheer");
    EXPECT_TRUE(built.crowd->reactionAudioSource->isPlaying());
    harness.StepFrames(4);
    EXPECT_FLOAT_EQ(built.crowd->reactionAudioSource->volume(), 0.9f) << "faded in over 0.1 s";
    harness.StepFrames(14);  // 0.9 s
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.1f);
    // The murmur's return is set by the cheer's length: 0.75 of 4 s is 3 s. Checks at 2.95 s and
    // 3.15 s straddle that moment, and by 3.55 s the rise is done.
    harness.StepFrames(41);  // 2.95 s
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.1f) << "still ducked just before 3 s";
    harness.StepFrames(4);  // 3.15 s
    EXPECT_GT(Murmur()->volume(), 0.1f);
    EXPECT_LT(Murmur()->volume(), 0.5f);
    harness.StepFrames(8);  // 3.55 s
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.5f);
}

TEST_F(MatchSound, AnyOtherResultGroans) {
    GameplayCallbacks::OnShotResult.NotifyAction(Result(ShotResult::GoalkeeperCatched));
    // Read without stepping a frame: the reaction clip is chosen inside the notification.
    EXPECT_EQ(built.crowd->reactionAudioSource->clip(), "groan");
    EXPECT_EQ(Played("groan"), 1u);
    EXPECT_EQ(Played("cheer"), 0u);
}

TEST_F(MatchSound, TheMatchBeginsOncePerScene) {
    auto player = std::make_shared<PlayerData>();
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    EXPECT_EQ(Played("begin"), 1u) << "not again in later rounds or sudden death";
}

TEST_F(MatchSound, AFinishedGameBeginsNoMoreAndLowersTheMurmur) {
    // The game ends before any turn, so the missing begin sound is due to the finish and not to
    // the once-per-scene rule.
    GlobalCallbacks::OnGameFinished.NotifyAction();
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(std::make_shared<PlayerData>());
    EXPECT_EQ(Played("begin"), 0u);
    harness.StepFrames(12);
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.1f);
}

TEST_F(MatchSound, TheDrumrollRunsWhileTheShotFlies) {
    GameplayCallbacks::OnTrajectoryCreated.NotifyAction(Kick(25.0f));
    harness.Step();
    engine::AudioSource* music = sounds.manager->audioSourceMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip(), "drum");
    EXPECT_TRUE(music->isPlaying());
    // A different kick object than the one that started the drum still stops it, and no frame
    // passes before the check.
    GameplayCallbacks::OnPredictionReached.NotifyAction(Kick(25.0f));
    EXPECT_FALSE(music->isPlaying()) << "stopped at once";
}

TEST_F(MatchSound, WithSoundOffTheCrowdIsSilent) {
    // The switch acts on the crowd within the call; no frame is stepped in this test, so the
    // return to 0.5 comes without a fade.
    sounds.prefs->SetSoundOn(false);
    EXPECT_FALSE(Murmur()->isPlaying());
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.0f);
    GameplayCallbacks::OnShotResult.NotifyAction(Result(ShotResult::Goal));
    EXPECT_EQ(Played("cheer"), 0u);
    sounds.prefs->SetSoundOn(true);
    EXPECT_TRUE(Murmur()->isPlaying());
    EXPECT_FLOAT_EQ(Murmur()->volume(), 0.5f);
}

TEST_F(MatchSound, TheCrowdMovesWithThePlay) {
    engine::Animator* crowd = built.crowdAnimation->crowdController.Get();
    ASSERT_NE(crowd, nullptr);
    const auto count = [crowd](const char* trigger) {
        return crowd->TriggerCount(engine::Animator::StringToHash(trigger));
    };
    EXPECT_EQ(count(CrowdAnimation::introTrigger), 1);
    GameObject::Create("Initialiser")->AddComponent<Initialiser>();
    harness.StepFrames(2);
    auto player = std::make_shared<PlayerData>();
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(Kick(20.0f));
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(Kick(20.0f));
    GameplayCallbacks::OnShotResult.NotifyAction(Result(ShotResult::AmazingGoal));
    GameplayCallbacks::OnShotResult.NotifyAction(Result(ShotResult::OffThePost));
    // The two ready notices give one idle, while each start of the ball stands the crowd up. An
    // amazing goal counts as a celebration, the post as a failure.
    EXPECT_EQ(count(CrowdAnimation::idleTrigger), 1);
    EXPECT_EQ(count(CrowdAnimation::standUpTrigger), 2);
    EXPECT_EQ(count(CrowdAnimation::celebrationTrigger), 1);
    EXPECT_EQ(count(CrowdAnimation::failTrigger), 1);

    built.crowdAnimation->SetEnabled(false);
    GameplayCallbacks::OnBallMovementStarted.NotifyAction(Kick(20.0f));
    EXPECT_EQ(count(CrowdAnimation::standUpTrigger), 2) << "a switched-off crowd listens no more";
}

TEST_F(MatchSound, TheGoalkeepersViewSwapsTheMaterialAndHidesItsGroup) {
    // The view follows who kicks: with the opponent kicking, the local player keeps goal.
    auto player = std::make_shared<PlayerData>();
    player->isLocalPlayer = true;
    auto opponent = std::make_shared<PlayerData>();

    GameObject* board = GameObject::Create("Board");
    auto* renderer = board->AddComponent<engine::MeshRenderer>();
    auto* swap = board->AddComponent<ChangeMaterialBasedOnTurn>();
    swap->meshRenderer = renderer;
    swap->playerPerspectiveMat = std::make_shared<engine::Material>("Player");
    swap->goalkeeperPerspectiveMat = std::make_shared<engine::Material>("Keeper");

    // The component sits on the group and the child is what gets switched, so the check reads the
    // child's own flag.
    GameObject* group = GameObject::Create("Group");
    GameObject* child = GameObject::Create("Child", group->transform());
    group->AddComponent<HideWhenGkPerspective>();

    // No frame has been stepped since the components were added, so both must already be
    // listening.
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(opponent);
    EXPECT_EQ(renderer->sharedMaterial()->name(), "Keeper");
    EXPECT_FALSE(child->activeSelf());
    GameplayCallbacks::OnReadyToStartFreeKick.NotifyAction(player);
    EXPECT_EQ(renderer->sharedMaterial()->name(), "Player");
    EXPECT_TRUE(child->activeSelf());
}
