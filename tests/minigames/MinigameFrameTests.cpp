/*
 * Plays minigames to their verdict and checks the end screen, the shot count and that no turn
 * follows. The MinigameWorld tests run a whole scene, covering full games by scripted swipes,
 * replays from one seed, leaving early and models the scene must refuse. EndFixture drops the
 * scene and the flight and feeds results straight to a curve controller, to pin down when a target
 * or the last shot ends the game. In both, the model has to be set before the first shot.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "MinigameTestSupport.h"
#include "minigames/KickControllerJustShooting.h"
#include "minigames/KickControllerMinigameCurve.h"
#include "minigames/MinigamePanelOptions.h"
#include "scenes/kit/SceneBuildHelpers.h"
#include "scenes/minigames/MinigameUiTemplates.h"

using namespace minigame_test;

namespace {

// ---- Whole scenes, played by scripted swipes ----

struct PlayCase {
    const char* name;
    Mode mode;
    int shots;
    bool won;
};

class MinigamePlay : public ::testing::TestWithParam<PlayCase> {};

TEST_P(MinigamePlay, PlaysItsShotsToTheEndScreen) {
    const PlayCase& c = GetParam();
    MinigameWorld world(c.mode);
    Announcements announced;
    // The target of -1 means there is none, so the game ends only by its number of shots.
    auto model = ModelFor(c.mode, c.shots, -1);
    ASSERT_TRUE(world.Start(model)) << "the first turn was never set up";

    std::vector<UIPanel> opened;
    // Added after Start, so the list holds only panels opened from here on, not the HUD that Start
    // has already brought up.
    world.built.panels->OnPanelOpened.AddListener(
        [&opened](UIPanel id, BaseUIPanel*) { opened.push_back(id); });
    MinigameUIPanel* hud = world.Hud();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->isShowing);
    EXPECT_EQ(hud->gameModeData, model) << "the HUD opens with its options";
    EXPECT_EQ(hud->scorePanel->shotIndicators.size(), static_cast<std::size_t>(c.shots));

    // Stops at an early end screen; the shot count checked below then shows that the game was cut
    // short.
    for (int shot = 0; shot < c.shots && !world.EndScreen(); ++shot)
        ASSERT_TRUE(world.Shoot(AimPoint(shot))) << "shot " << shot << " never ended";
    ASSERT_TRUE(world.harness.StepUntil([&] { return world.EndScreen() != nullptr; }, 500));
    const auto end = world.EndScreen();
    EXPECT_EQ(end->gameModeData, model);
    EXPECT_EQ(end->isWin, c.won);
    EXPECT_EQ(model->currentShotCount, c.shots);
    ASSERT_EQ(announced.shots.size(), static_cast<std::size_t>(c.shots));
    for (int i = 0; i < c.shots; ++i) {
        EXPECT_EQ(announced.shots[static_cast<std::size_t>(i)].round, i) << "shots registered before it";
        EXPECT_TRUE(announced.shots[static_cast<std::size_t>(i)].IsLocalPlayer());
        EXPECT_FALSE(announced.shots[static_cast<std::size_t>(i)].kickEventData->GoalkeeperSaved);
    }
    // Nothing more happens: no new turn, no second end screen.
    world.harness.StepFrames(200);
    EXPECT_EQ(model->currentShotCount, c.shots);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), UIPanel::EndGame), 1);
    EXPECT_FALSE(hud->isShowing) << "the end screen closes the HUD";
}

// Without a target these three modes are lost whatever the swipes score, while JustShooting counts
// as won once its shot is done.
INSTANTIATE_TEST_SUITE_P(
    Modes, MinigamePlay,
    ::testing::Values(PlayCase{"PowerTenShotsWithoutTargetIsLost", Mode::Power, 10, false},
                      PlayCase{"CurveIsLostWithoutTarget", Mode::Curve, 3, false},
                      PlayCase{"TargetsIsLostWithoutTarget", Mode::Targets, 3, false},
                      // One shot: its later spots are the match's, which the scene's still camera does not
                      // frame (no menu opens this mode).
                      PlayCase{"JustShootingIsWon", Mode::JustShooting, 1, true}),
    [](const ::testing::TestParamInfo<PlayCase>& info) { return std::string(info.param.name); });

struct ShotRecord {
    Vector3 kick;
    float power;
    ShotResult result;
    // Power is compared with no tolerance, because a replay has to repeat the game and not just
    // come close.
    bool operator==(const ShotRecord& other) const {
        return kick == other.kick && power == other.power && result == other.result;
    }
};

struct Replay {
    int score = 0;
    std::vector<ShotRecord> shots;
};

// Plays five shots in a world built from scratch and copies out what is compared, since the world
// is gone on return. It uses EXPECT because GoogleTest's fatal ASSERT macros need a function
// returning void.
Replay PlayOnce(Mode mode, std::uint32_t seed) {
    MinigameWorld world(mode, seed);
    Announcements announced;
    auto model = ModelFor(mode, 5, -1);
    EXPECT_TRUE(world.Start(model));
    for (int shot = 0; shot < 5 && !world.EndScreen(); ++shot) EXPECT_TRUE(world.Shoot(AimPoint(shot)));
    world.harness.StepUntil([&] { return world.EndScreen() != nullptr; }, 500);
    Replay replay;
    replay.score = model->score;
    for (const ShotResultData& shot : announced.shots)
        replay.shots.push_back(
            {shot.kickEventData->kickPosition, shot.kickEventData->Power, shot.shotResult});
    return replay;
}

class MinigameReplay : public ::testing::TestWithParam<Mode> {};

TEST_P(MinigameReplay, OneSeedAndOneListOfSwipesGiveTheSameGame) {
    const Replay first = PlayOnce(GetParam(), 99u);
    const Replay second = PlayOnce(GetParam(), 99u);
    // Guards the comparison: two games that recorded no shots would also be equal.
    ASSERT_EQ(first.shots.size(), 5u);
    EXPECT_EQ(first.score, second.score);
    EXPECT_TRUE(first.shots == second.shots);
}

INSTANTIATE_TEST_SUITE_P(Modes, MinigameReplay, ::testing::Values(Mode::Power, Mode::Targets, Mode::Curve));

// The swipes are the same in both games, so a difference in kick spots comes from the seed; one
// differing spot is enough.
TEST(MinigameFrame, TheSeedDecidesThePowerKickSpots) {
    const Replay a = PlayOnce(Mode::Power, 1u);
    const Replay b = PlayOnce(Mode::Power, 2u);
    std::vector<Vector3> spotsA, spotsB;
    for (const ShotRecord& shot : a.shots) spotsA.push_back(shot.kick);
    for (const ShotRecord& shot : b.shots) spotsB.push_back(shot.kick);
    EXPECT_NE(spotsA, spotsB);
}

TEST(MinigameFrame, LeavingOpensTheEndScreenAsLost) {
    MinigameWorld world(Mode::Curve);
    auto model = ModelFor(Mode::Curve, 10, 1);
    ASSERT_TRUE(world.Start(model));
    // Above the target of 1, so a verdict taken from the score would be a win.
    model->score = 5;  // whatever the score
    world.built.initialiser->ForfeitMatch();
    ASSERT_TRUE(world.EndScreen());
    EXPECT_FALSE(world.EndScreen()->isWin);
    EXPECT_TRUE(world.built.controller->IsKicking()) << "no shot after the verdict";
}

// The scene field is the mode the world is built for, the model field the mode of the data given
// to it. A row is refused either because the two differ or because there is no level for the tier.
struct RefusalCase {
    const char* name;
    Mode scene;
    Mode model;
    MinigameTier tier;
};

class MinigameRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MinigameRefusal, EndsAsLostWithoutACrash) {
    const RefusalCase& c = GetParam();
    MinigameWorld world(c.scene);
    // The model goes straight to the initialiser, as Start waits for a first turn and none may be
    // set up here.
    world.built.initialiser->SetGameModeDataOwnership(ModelFor(c.model, 10, -1, c.tier));
    world.harness.StepFrames(60);
    ASSERT_TRUE(world.EndScreen());
    EXPECT_FALSE(world.EndScreen()->isWin);
    EXPECT_EQ(world.built.controller->kickEventData, nullptr) << "no turn is set up";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinigameRefusal,
    ::testing::Values(
        RefusalCase{"CurveGivenAPowerModel", Mode::Curve, Mode::Power, MinigameTier::Tier1},
        RefusalCase{"PowerGivenATargetsModel", Mode::Power, Mode::Targets, MinigameTier::Tier1},
        RefusalCase{"TargetsWithoutALevelForTheTier", Mode::Targets, Mode::Targets, MinigameTier::Tier5},
        RefusalCase{"CurveWithoutALevelForTheTier", Mode::Curve, Mode::Curve, MinigameTier::Tier4}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// ---- The end of a game, by the model ----

// A curve level of one shot without hoops (every goal is 1 point), a panel container and a bound model.
struct EndFixture {
    explicit EndFixture(int shots, int target) {
        test_support::BuildScope scope;
        engine::GameObject* levelObject = engine::GameObject::Create("Level");
        auto* level = levelObject->AddComponent<MinigameCurveLevelElement>();
        auto* shot =
            engine::GameObject::Create("Shot", levelObject->transform())->AddComponent<CurveShotElement>();
        level->curveShotElementsList.emplace_back(shot);
        engine::GameObject* canvas = scenes::build::ScreenCanvas("UI");
        panels = scenes::MinigameUiTemplates::BuildMinigamePanels(
                     canvas->transform(), canvas->GetComponent<engine::GraphicRaycaster>(),
                     GameModeType::Minigame_GoalSize)
                     .container;
        controller = engine::GameObject::Create("Controller")->AddComponent<KickControllerMinigameCurve>();
        controller->allLevels = {{MinigameTier::Tier1, level}};
        model = ModelFor(Mode::Curve, shots, target);
        // Init comes after the level table is filled, so the controller can find the level for the
        // model's tier.
        controller->Init(model);
    }

    // One shot's result and its end-of-shot step.
    void Shot(ShotResult result) {
        controller->kickEventData = StraightShot({0.0f, 1.0f, 10.0f}, 20.0f);
        controller->RegisterResult(result);
        controller->OnKickComplete();
    }

    std::shared_ptr<MinigamesEndGameUiPanelOptions> EndScreen() const { return EndScreenOf(panels); }

    // Declared first, so the engine exists before the constructor builds into it.
    engine::testing::Harness harness{kStep};
    MinigameTargetsUIContainer* panels = nullptr;
    KickControllerMinigameCurve* controller = nullptr;
    std::shared_ptr<MinigameGameModeData> model;
};

// Treating -1 as a real target would give a win at the first goal, since 1 is above it; the game
// has to run all ten shots and be lost at 10 points.
TEST(MinigameFrame, TenShotsWithoutATargetAlwaysEndAsLost) {
    EndFixture game(10, -1);
    for (int shot = 0; shot < 9; ++shot) {
        game.Shot(ShotResult::Goal);
        EXPECT_FALSE(game.EndScreen()) << "shot " << shot;
    }
    game.Shot(ShotResult::Goal);
    ASSERT_TRUE(game.EndScreen());
    EXPECT_FALSE(game.EndScreen()->isWin) << "ten points, but no target to reach";
    EXPECT_EQ(game.model->score, 10);
}

// The score runs 1, 1, 2, 3, 4: a miss adds nothing, and an amazing goal without hoops is worth 1,
// like a goal. The target of 4 is met at the fifth shot, which ends the game with five of its ten
// shots unused.
TEST(MinigameFrame, ATargetReachedAtTheFourthShotEndsThereAsWon) {
    EndFixture game(10, 4);
    game.Shot(ShotResult::Goal);
    game.Shot(ShotResult::Miss);
    game.Shot(ShotResult::Goal);
    EXPECT_FALSE(game.EndScreen());
    game.Shot(ShotResult::AmazingGoal);
    EXPECT_FALSE(game.EndScreen()) << "three points after four shots";
    game.Shot(ShotResult::Goal);
    ASSERT_TRUE(game.EndScreen());
    EXPECT_TRUE(game.EndScreen()->isWin);
    EXPECT_EQ(game.model->currentShotCount, 5);
}

}  // namespace
