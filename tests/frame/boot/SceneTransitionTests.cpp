/*
 * Steps a simulated engine by hand to check how the transition manager picks scenes and arenas,
 * holds preloads, activates matches and the menu, and recovers from failed loads and reboots. A
 * test makes a request, steps frames until the state settles, then reads the loading state and the
 * scene counts. The shared `links` object supplies the configuration, profile and readiness flags,
 * and `built` shows how often a scene has really come up. Arena and scene loads run side by side,
 * but activating a match scene completes only when an arena has been requested too. The last tests
 * cover the stored intent and the hand-over of the match model.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "frame/boot/BootTestSupport.h"
#include "frame/boot/DLCManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/SceneTransitionPopupBehaviour.h"
#include "menus/home/MainMenuUIContainer.h"

namespace boot_test {
namespace {

// Shared ground for all tests here: the inherited world supplies the harness, the fake links and
// the stepping helpers, and this class adds the manager under test. The "Start" scene is loaded
// before the manager is made, and one frame is stepped so that a test body begins with a manager
// that has had its first update.
class SceneTransitionTest : public BootWorld {
protected:
    void SetUp() override {
        harness.LoadScene("Start");
        transitions = MakeTransitions();
        Step();
    }

    // Counts the entries the scene manager has under this name, whether or not they are activated.
    // Read together with `built` it tells the stages apart: one record with zero built is a held
    // preload, one record with one built is an activated scene, and two records would mean the
    // scene was loaded twice.
    int SceneRecords(const std::string& name) const {
        int count = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            count += engine::SceneManager::GetSceneAt(i).name() == name;
        return count;
    }

    // Points into the simulated world and is not deleted through this class. A test that destroys
    // the game object has to assign a fresh manager before using it again.
    SceneTransitionManager* transitions = nullptr;
};

// The scene name cannot be derived from the mode name: three modes share "Game", and
// Minigame_GoalSize plays in "Minigame_Curve".
TEST_F(SceneTransitionTest, EveryPlayedModeHasItsSceneAndTheSavingMinigameNone) {
    const std::vector<std::pair<GameModeType, std::string>> table{
        {GameModeType::IntroMatch, "Game"},
        {GameModeType::Tournament, "Game"},
        {GameModeType::FreeKicks, "Game"},
        {GameModeType::Minigame_Power, "Minigame_Power"},
        {GameModeType::Minigame_Targets, "Minigame_Targets"},
        {GameModeType::Minigame_GoalSize, "Minigame_Curve"},
        {GameModeType::Minigame_JustShooting, "Minigame_JustShooting"},
    };
    for (const auto& [mode, scene] : table) EXPECT_EQ(transitions->GetSceneName(mode), scene);
    // A mode without a scene is refused with an exception by the lookup and by the preload alike,
    // so no load can start under an empty name.
    EXPECT_THROW(transitions->GetSceneName(GameModeType::Minigame_JustSaving), std::invalid_argument);
    EXPECT_THROW(transitions->PreloadGameScene(GameModeType::Minigame_JustSaving), std::invalid_argument);
}

TEST_F(SceneTransitionTest, IsReadyOnlyOnceTheTutorialIsReady) {
    // The manager from SetUp started while ftueReady still had its default, so it is replaced by
    // one that sees the flag as false from its first frame.
    engine::DestroyImmediate(transitions->gameObject());
    links->ftueReady = false;
    transitions = MakeTransitions();
    // Five frames show that readiness is really held back by the flag; once the flag is set, a
    // single frame is enough.
    Step(5);
    EXPECT_FALSE(transitions->IsReady());
    links->ftueReady = true;
    Step();
    EXPECT_TRUE(transitions->IsReady());
}

// ---- Arena choice ----

struct ArenaCase {
    // Printed with a failed expectation, because all cases run inside one test and would otherwise
    // look alike.
    const char* what;
    GameModeType mode;
    std::optional<std::string> league;
    // Applied to freshly reset links just before the arena is asked for, so it needs to state only
    // what differs from the defaults.
    std::function<void(FakeLinks&)> setUp;
    std::string asset;
    std::string keeper;
    std::string arenaId;  // empty for a copy with another keeper
};

// Builds one league per branch of the league lookup: L1 has a single valid arena, L2 has two to
// draw from, L3 leads to an environment that no arena has, L4 names an arena without a model, and
// L5 has an empty list.
std::shared_ptr<Models::PublicGameConfig> LeagueConfig() {
    auto config = std::make_shared<Models::PublicGameConfig>();
    config->arenasConfig = std::make_shared<Models::ArenasConfig>();
    auto model = [](const char* id, const char* keeper, const char* environment) {
        Models::ArenaDataModel m;
        m.arenaId = id;
        m.goalKeeperId = keeper;
        m.environmentId = environment;
        return m;
    };
    auto& models = config->arenasConfig->arenaDataModelsDict;
    models.insert_or_assign("A1", model("A1", "GK_B", "Env_One"));
    // The keeper differs on purpose from GK_D, the one Arena_Three has by itself, which forces the
    // lookup to return an altered copy of that arena.
    models.insert_or_assign("A2", model("A2", "GK_X", "Env_Three"));
    models.insert_or_assign("A3", model("A3", "GK_A", "Env_Unknown"));
    auto league = [](const char* id, std::vector<std::string> arenas) {
        Models::NewLeaguesDefinition l;
        l.leagueId = id;
        l.arenaIdsList = std::move(arenas);
        return l;
    };
    auto& leagues = config->arenasConfig->newLeaguesDefinitionsDict;
    leagues.insert_or_assign("L1", league("L1", {"A1"}));
    leagues.insert_or_assign("L2", league("L2", {"A1", "A2"}));
    leagues.insert_or_assign("L3", league("L3", {"A3"}));
    leagues.insert_or_assign("L4", league("L4", {"Missing"}));
    leagues.insert_or_assign("L5", league("L5", {}));
    return config;
}

// The smallest profile that lets the league lookup go ahead; the "no profile" case leaves it out
// and lands on the default arena.
std::shared_ptr<Models::UserProfile> Profile() {
    auto profile = std::make_shared<Models::UserProfile>();
    profile->gameProfile = std::make_shared<Models::GameProfile>();
    return profile;
}

TEST_F(SceneTransitionTest, ArenaChoiceFollowsTheRulesOfEachMode) {
    const auto withData = [](FakeLinks& l) {
        l.config = LeagueConfig();
        l.profile = Profile();
    };
    const auto none = [](FakeLinks&) {};
    // Indexes refer to the test arena list: 0 is Arena_Zero, 1 is Arena_One, 2 is
    // Arena_Minigame_Two and 3 is Arena_Three. An index outside the list is clamped, so 9 and 99
    // give entry 3 and -1 gives entry 0. A league lookup that fails at any stage ends at entry 0,
    // while a tournament without a current one gets entry 1.
    const std::vector<ArenaCase> cases{
        {"forced arena", GameModeType::FreeKicks, "L1",
         [&](FakeLinks& l) {
             withData(l);
             // A selected arena wins over the league: L1 alone would give Arena_One, yet index 3
             // gives Arena_Three.
             l.selectedArena = 3;
         },
         "arena/Arena_Three", "GK_D", "Arena_Three"},
        {"forced arena past the list", GameModeType::FreeKicks, "L1",
         [](FakeLinks& l) { l.selectedArena = 9; }, "arena/Arena_Three", "GK_D", "Arena_Three"},
        {"league arena with its own keeper", GameModeType::FreeKicks, "L1", withData, "arena/Arena_One",
         "GK_B", "Arena_One"},
        {"league arena with another keeper", GameModeType::FreeKicks, "L2",
         [&](FakeLinks& l) {
             withData(l);
             // L2 offers A1 and A2. Scripting the highest 32-bit value makes the draw land on the
             // last entry, A2, so the expected arena does not depend on chance.
             engine::Random::SetShared(
                 std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{0xFFFFFFFFu}));
         },
         "arena/Arena_Three", "GK_X", ""},
        {"league environment no arena has", GameModeType::FreeKicks, "L3", withData, "arena/Arena_Zero",
         "GK_A", "Arena_Zero"},
        {"league arena model missing", GameModeType::FreeKicks, "L4", withData, "arena/Arena_Zero", "GK_A",
         "Arena_Zero"},
        {"league without arenas", GameModeType::FreeKicks, "L5", withData, "arena/Arena_Zero", "GK_A",
         "Arena_Zero"},
        {"league not in the table", GameModeType::FreeKicks, "Nope", withData, "arena/Arena_Zero", "GK_A",
         "Arena_Zero"},
        {"no league", GameModeType::FreeKicks, std::nullopt, withData, "arena/Arena_Zero", "GK_A",
         "Arena_Zero"},
        {"no configuration", GameModeType::FreeKicks, "L1", [](FakeLinks& l) { l.profile = Profile(); },
         "arena/Arena_Zero", "GK_A", "Arena_Zero"},
        {"no profile", GameModeType::FreeKicks, "L1", [](FakeLinks& l) { l.config = LeagueConfig(); },
         "arena/Arena_Zero", "GK_A", "Arena_Zero"},
        {"tournament without a current one", GameModeType::Tournament, std::nullopt, none, "arena/Arena_One",
         "GK_B", "Arena_One"},
        {"tournament arena below zero", GameModeType::Tournament, std::nullopt,
         [](FakeLinks& l) { l.tournamentArenaId = -1; }, "arena/Arena_Zero", "GK_A", "Arena_Zero"},
        {"tournament arena", GameModeType::Tournament, std::nullopt,
         [](FakeLinks& l) { l.tournamentArenaId = 2; }, "arena/Arena_Minigame_Two", "GK_C",
         "Arena_Minigame_Two"},
        {"tournament arena past the list", GameModeType::Tournament, std::nullopt,
         [](FakeLinks& l) { l.tournamentArenaId = 99; }, "arena/Arena_Three", "GK_D", "Arena_Three"},
        {"targets", GameModeType::Minigame_Targets, std::nullopt, none, "arena/Arena_Minigame_Two", "GK_C",
         "Arena_Minigame_Two"},
        {"power", GameModeType::Minigame_Power, std::nullopt, none, "arena/Arena_Minigame_Two", "GK_C",
         "Arena_Minigame_Two"},
        {"curve", GameModeType::Minigame_GoalSize, std::nullopt, none, "arena/Arena_Minigame_Two", "GK_C",
         "Arena_Minigame_Two"},
        {"just shooting", GameModeType::Minigame_JustShooting, std::nullopt, none, "arena/Arena_Minigame_Two",
         "GK_C", "Arena_Minigame_Two"},
        {"intro match", GameModeType::IntroMatch, std::nullopt, none, "arena/Arena_Minigame_Two", "GK_C",
         "Arena_Minigame_Two"},
        {"just saving", GameModeType::Minigame_JustSaving, std::nullopt, none, "arena/Arena_Zero", "GK_A",
         "Arena_Zero"},
    };
    for (const ArenaCase& c : cases) {
        *links = FakeLinks();
        // Drops the scripted generator a previous case may have installed; otherwise its values
        // would leak into the cases after it.
        engine::Random::SetShared(nullptr);
        c.setUp(*links);
        // The match model is a temporary that lives until the end of this statement. The arena is
        // stored by value, so the checks below do not depend on it.
        const ArenaData arena = transitions->GetArena(Match(c.mode, c.league).get());
        EXPECT_EQ(arena.arenaAsset, c.asset) << c.what;
        EXPECT_EQ(arena.goalkeeperID, c.keeper) << c.what;
        // An empty id marks a copy whose keeper was replaced: L2 yields the asset of Arena_Three
        // with keeper GK_X and no id, whereas L1, whose keeper already fits, keeps "Arena_One".
        EXPECT_EQ(arena.arenaId, c.arenaId) << c.what;
    }
}

TEST_F(SceneTransitionTest, MinigamesWithoutAMinigameArenaPlayInTheThird) {
    // Works on a copy so that renaming the third entry stays out of the configuration TestArenas
    // returned. With the minigame id gone, the lookup has to fall back on position 2 of the list.
    auto arenas = std::make_shared<EnvironmentConfig>(*TestArenas());
    arenas->arenas[2].arenaId = "Arena_Two";
    transitions->environment = arenas;
    EXPECT_EQ(transitions->GetArena(Match(GameModeType::Minigame_Targets).get()).arenaId, "Arena_Two");
}

TEST_F(SceneTransitionTest, AnEmptyArenaListIsABrokenSetUp) {
    // With no entries there is not even a first arena to fall back on or to clamp an index to, so
    // the request throws instead of returning a blank arena.
    transitions->environment = std::make_shared<EnvironmentConfig>();
    EXPECT_THROW(transitions->GetArena(Match(GameModeType::IntroMatch).get()), std::logic_error);
}

// ---- Held preloads and activation ----

TEST_F(SceneTransitionTest, PreloadingTheGameSceneTwiceLoadsItOnce) {
    // The two preloads name different modes on purpose. FreeKicks and Tournament share the scene
    // "Game", so the second call must recognise the scene, not the mode, as already under way.
    transitions->PreloadGameScene(GameModeType::FreeKicks);
    Step();
    transitions->PreloadGameScene(GameModeType::Tournament);
    Step(3);
    EXPECT_TRUE(transitions->IsGameSceneReadyForActivation());
    EXPECT_EQ(built["Game"], 0) << "held until activation";
    EXPECT_EQ(SceneRecords("Game"), 1);

    // The arena is requested before the activation, since the activation routine does not finish
    // without one.
    transitions->LoadArenaInBackground(Match(GameModeType::FreeKicks), 0.0f);
    const engine::RoutineHandle activation =
        transitions->ActivateGameSceneAndUnloadMenuScene(GameModeType::FreeKicks);
    ASSERT_TRUE(StepUntil([&] { return !activation.IsRunning(); }));
    EXPECT_EQ(built["Game"], 1);
    EXPECT_EQ(SceneRecords("Game"), 1);
    EXPECT_FALSE(transitions->IsGameSceneReadyForActivation()) << "the preload is forgotten";
}

// A league match whose match-making failed leaves its held "Game" preload behind; the next match is a
// minigame. Its own scene must be the one activated, with or without a preload of its own.
TEST_F(SceneTransitionTest, AHeldPreloadOfAnotherModesSceneGivesWayToTheSceneAskedFor) {
    // The first pass gives the minigame a preload of its own, the second leaves the activation to
    // load the scene itself. The held "Game" scene has to go in both.
    for (const bool preloadAgain : {true, false}) {
        harness.LoadScene("MainMenu");
        // The counts are cumulative. Without clearing them, the second pass would see two builds
        // of "Minigame_Power" where one is expected.
        built.clear();
        transitions->PreloadGameScene(GameModeType::FreeKicks);
        ASSERT_TRUE(StepUntil([&] { return transitions->IsGameSceneReadyForActivation(); }));
        transitions->UnloadEnvironment();

        if (preloadAgain) {
            transitions->PreloadGameScene(GameModeType::Minigame_Power);
            ASSERT_TRUE(StepUntil([&] { return transitions->IsGameSceneReadyForActivation(); }));
        }
        transitions->LoadArenaInBackground(Match(GameModeType::Minigame_Power), 0.0f);
        const engine::RoutineHandle activation =
            transitions->ActivateGameSceneAndUnloadMenuScene(GameModeType::Minigame_Power);
        ASSERT_TRUE(StepUntil([&] { return !activation.IsRunning(); })) << "preload again " << preloadAgain;
        // Gives a stale scene a few more frames to show up, so that the zero counts below mean
        // more than a check made too early.
        Step(5);
        EXPECT_EQ(built["Minigame_Power"], 1) << "preload again " << preloadAgain;
        EXPECT_TRUE(Loaded("Minigame_Power")) << "preload again " << preloadAgain;
        EXPECT_EQ(built["Game"], 0) << "preload again " << preloadAgain;
        EXPECT_EQ(SceneRecords("Game"), 0) << "the stale preload is gone, preload again " << preloadAgain;
        EXPECT_FALSE(transitions->IsGameSceneReadyForActivation());

        // The next time the same scene is preloaded it loads afresh and activates.
        transitions->PreloadGameScene(GameModeType::FreeKicks);
        ASSERT_TRUE(StepUntil([&] { return transitions->IsGameSceneReadyForActivation(); }));
        // Exactly one record shows that a new load was started and that nothing of the discarded
        // preload stayed behind next to it.
        EXPECT_EQ(SceneRecords("Game"), 1);
        EXPECT_EQ(built["Game"], 0) << "held";
    }
}

TEST_F(SceneTransitionTest, ActivationWithoutAPreloadStillWaitsForTheArena) {
    harness.LoadScene("MainMenu");
    PopupFactory* factory = MakeFactory();
    int gameLoads = 0;
    SceneTransitionManager::OnGameLoad.Register(
        EmptyVoidDelegate::Callback::Keyed(&gameLoads, [&] { ++gameLoads; }));

    // Started with neither a preload nor an arena. The routine has to keep waiting, and the menu
    // has to stay in place, until the arena request further down arrives.
    const engine::RoutineHandle activation =
        transitions->ActivateGameSceneAndUnloadMenuScene(GameModeType::FreeKicks);
    Step(10);
    EXPECT_EQ(built["Game"], 0) << "no arena yet";
    EXPECT_TRUE(Loaded("MainMenu"));

    // Puts the curtain up before the match comes in; without it, the last check would have no
    // popup to see hidden.
    factory->ShowSceneTransition(nullptr, false);
    transitions->LoadArenaInBackground(Match(GameModeType::FreeKicks), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return !activation.IsRunning(); }));
    EXPECT_EQ(built["Game"], 1);
    EXPECT_FALSE(Loaded("MainMenu")) << "the scene active before is unloaded";
    EXPECT_EQ(gameLoads, 1);
    // The active scene is read one frame after the routine has ended, which leaves time for the
    // arena to take over from the match scene.
    Step();
    EXPECT_EQ(ActiveScene(), "Scene_Arena_Zero") << "the arena is the active scene of a match";
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::Loaded);
    Step(10);
    EXPECT_FALSE(factory->sceneTransitionPopup->isShowing) << "the curtain goes once the match scene is in";
}

TEST_F(SceneTransitionTest, OnMenuLoadIsRaisedBeforeTheMenuActivatesWithOrWithoutAPreload) {
    for (const bool preload : {true, false}) {
        harness.LoadScene("Start");
        // Records, for each raise, whether the menu was already loaded at that moment. Comparing
        // with a list holding a single false checks two things at once: the event came exactly
        // once, and it came before the menu.
        std::vector<bool> menuLoadedAtRaise;
        SceneTransitionManager::OnMenuLoad.Register(EmptyVoidDelegate::Callback::Keyed(
            &menuLoadedAtRaise, [&] { menuLoadedAtRaise.push_back(Loaded("MainMenu")); }));
        if (preload) {
            transitions->PreloadMenuScene();
            ASSERT_TRUE(StepUntil([&] { return transitions->IsMenuSceneReadyForActivation(); }));
            EXPECT_EQ(built["MainMenu"], 0);
        }
        // Unlike the loop over held preloads, this one does not clear the counts, so the
        // expectation is relative to the value before activation.
        const int before = built["MainMenu"];
        transitions->ActivateMenuScene();
        ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }));
        EXPECT_EQ(built["MainMenu"], before + 1) << "preload " << preload;
        EXPECT_EQ(menuLoadedAtRaise, std::vector<bool>{false}) << "preload " << preload;
        EXPECT_FALSE(Loaded("Start")) << "the menu replaces every other scene";
        EXPECT_FALSE(transitions->IsMenuSceneReadyForActivation());
        // The address is the key that identifies the callback, so an empty lambda is enough to
        // remove it. It must go before the pass ends, because the registered one refers to a
        // vector local to this pass.
        SceneTransitionManager::OnMenuLoad.Unregister(
            EmptyVoidDelegate::Callback::Keyed(&menuLoadedAtRaise, [] {}));
    }
}

TEST_F(SceneTransitionTest, TheMenuAfterAMatchResetsTheArenaAndAMatchSceneWithoutArenaLoadsIt) {
    transitions->LoadArenaInBackground(Match(GameModeType::Tournament), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }));
    // The remembered arena is what the second half relies on: it outlives the unloading done by
    // the menu and tells a match scene that arrives without an arena which one to load.
    ASSERT_NE(transitions->LastArena(), nullptr);
    EXPECT_EQ(transitions->LastArena()->arenaId, "Arena_One");

    transitions->ActivateMenuScene();
    ASSERT_TRUE(StepUntil([&] { return Loaded("MainMenu"); }));
    Step();
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::NotLoaded);
    EXPECT_FALSE(Loaded("Scene_Arena_One")) << "the single-mode load took the arena with it";
    EXPECT_EQ(ActiveScene(), "MainMenu");

    // A match scene loaded on its own brings the last arena back.
    engine::SceneManager::LoadSceneAsync("Game", engine::LoadSceneMode::Additive);
    // Nobody calls LoadArenaInBackground here; the arrival of "Game" alone must set the arena load
    // going.
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }));
    Step();
    EXPECT_TRUE(Loaded("Scene_Arena_One"));
    EXPECT_EQ(ActiveScene(), "Scene_Arena_One");
}

TEST_F(SceneTransitionTest, OnlyOneArenaLoadsAtATime) {
    // The state turns to Loading inside the call, before any frame is stepped, and that lets the
    // next request be turned away at once. The first request wins: the intro match uses
    // Arena_Minigame_Two, and the two tournament requests, which would give Arena_One, change
    // neither the scene nor LastArena.
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::Loading);
    transitions->LoadArenaInBackground(Match(GameModeType::Tournament), 0.0f);
    Step(5);
    transitions->LoadArenaInBackground(Match(GameModeType::Tournament), 0.0f);
    Step(5);
    EXPECT_EQ(transitions->LastArena()->arenaId, "Arena_Minigame_Two");
    EXPECT_EQ(built["Scene_Arena_Minigame_Two"], 1);
    EXPECT_EQ(built["Scene_Arena_One"], 0);
}

TEST_F(SceneTransitionTest, TheSmoothInDelayCountsGameTime) {
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.5f);
    Step(8);  // 0.4 s
    EXPECT_EQ(built["Scene_Arena_Minigame_Two"], 0);
    // Frames are 0.05 s long, so 14 of them make 0.7 s. That passes the 0.5 s delay and leaves
    // some frames for the load itself.
    Step(6);
    EXPECT_EQ(built["Scene_Arena_Minigame_Two"], 1);
}

TEST_F(SceneTransitionTest, UnloadingTheEnvironment) {
    // Nothing loaded: nothing to wait for.
    transitions->UnloadEnvironment();
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::NotLoaded);

    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }));
    transitions->UnloadEnvironment();
    // Unloading takes frames as well, so the call only switches the state; NotLoaded follows when
    // the scene is really gone.
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::Unloading);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::NotLoaded; }));
    EXPECT_FALSE(Loaded("Scene_Arena_Minigame_Two"));

    // Sent away while still loading: it goes once it is in, and the next match may load again.
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    transitions->UnloadEnvironment();
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::Unloading);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::NotLoaded; }));
    // A load that was under way could still bring its scene in late, so a few frames pass before
    // its absence is checked.
    Step(3);
    EXPECT_FALSE(Loaded("Scene_Arena_Minigame_Two"));
}

TEST_F(SceneTransitionTest, AnArenaThatCannotLoadOffersTheRestartOnce) {
    MakeFactory();
    auto arenas = std::make_shared<EnvironmentConfig>(*TestArenas());
    // Entry 2 is the arena an intro match resolves to, so spoiling its asset name makes exactly
    // this load fail.
    arenas->arenas[2].arenaAsset = "arena/unknown";
    transitions->environment = arenas;
    // The pass without a content manager has to come first, since the one made in the second pass
    // stays in the world.
    for (const bool withContentManager : {false, true}) {
        if (withContentManager) {
            // With the texts its start-up catalogue check waits for (it fails at once without a server).
            Make<LocalizationManager>("LocalizationManager");
            Make<DLCManager>("DLCManager");
        }
        transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
        ASSERT_TRUE(
            StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::NotLoaded; }));
        // The popup may appear a little after the state has gone back to NotLoaded.
        Step(2);
        const std::vector<SimplePopupBehaviour*> popups = SimplePopups(DLCManager::DownloadFailedText);
        ASSERT_EQ(popups.size(), 1u) << "content manager " << withContentManager;
        int reboots = 0;
        GlobalCallbacks::OnRebootGame.Register(
            EmptyVoidDelegate::Callback::Keyed(&reboots, [&] { ++reboots; }));
        popups.front()->okAction->onClick.Invoke();
        EXPECT_EQ(reboots, 1);
        GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&reboots, [] {}));
        // Lets the reboot triggered by the click run its course and the popup go away, so that the
        // second pass again finds exactly one offer.
        Step(20);
    }
}

TEST_F(SceneTransitionTest, AMatchSceneWhoseArenaCannotLoadOffersTheRestart) {
    MakeFactory();
    auto arenas = std::make_shared<EnvironmentConfig>(*TestArenas());
    arenas->arenas[2].arenaAsset = "arena/unknown";
    transitions->environment = arenas;
    // The arena of the match is known but could not be loaded in the background.
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::NotLoaded; }));
    Step(2);
    // The failed background load may already have put up an offer. Its count is taken as the base,
    // and the match scene must add one more to it.
    const std::size_t offered = SimplePopups(DLCManager::DownloadFailedText).size();

    // The match scene comes in anyway and tries the arena once more, which fails again.
    engine::SceneManager::LoadSceneAsync("Game", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(StepUntil([&] { return Loaded("Game"); }));
    ASSERT_TRUE(StepUntil([&] { return SimplePopups(DLCManager::DownloadFailedText).size() == offered + 1; }))
        << "the player behind the curtain is offered the restart";
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::NotLoaded);

    int reboots = 0;
    GlobalCallbacks::OnRebootGame.Register(EmptyVoidDelegate::Callback::Keyed(&reboots, [&] { ++reboots; }));
    SimplePopups(DLCManager::DownloadFailedText).back()->okAction->onClick.Invoke();
    EXPECT_EQ(reboots, 1);
    GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&reboots, [] {}));
}

TEST_F(SceneTransitionTest, AnArenaLoadTheRebootReleasesEndsWithoutARestartOffer) {
    MakeFactory();
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    ASSERT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::Loading);
    GlobalCallbacks::OnRebootGame.NotifyAction();
    // A load that fails by itself puts up its offer within a few frames; twenty leave ample time
    // for one to appear here if the release were taken for a failure.
    Step(20);
    EXPECT_TRUE(SimplePopups(DLCManager::DownloadFailedText).empty()) << "nobody waits for a released load";
}

TEST_F(SceneTransitionTest, TheRebootResetReleasesTheArenaAndClearsReady) {
    transitions->LoadArenaInBackground(Match(GameModeType::IntroMatch), 0.0f);
    ASSERT_TRUE(StepUntil([&] { return transitions->ArenaLoadingState() == ArenaLoadingState::Loaded; }));
    ASSERT_TRUE(transitions->IsReady());
    GlobalCallbacks::OnRebootGame.NotifyAction();
    // No frame is stepped after the notification, so the reset has to happen inside it.
    EXPECT_FALSE(transitions->IsReady());
    // With an arena still held, this call would leave the state at Unloading, as in the unloading
    // test. NotLoaded straight away proves that the reset had already let go of it.
    transitions->UnloadEnvironment();
    EXPECT_EQ(transitions->ArenaLoadingState(), ArenaLoadingState::NotLoaded)
        << "no handle is left to unload";
}

// ---- Intents and the menu ----

TEST_F(SceneTransitionTest, TheMenuConsumesTheStoredIntentOnceItsBarsAreUp) {
    // The value is stored as a std::string because that is the type GetData asks for below.
    transitions->SetTargetIntent(IntentActions::Open, IntentTargets::DailyChallengeSingle,
                                 {{"challenge_id", std::string("dc_7")}});
    ASSERT_NE(transitions->TargetIntent(), nullptr);
    EXPECT_EQ(transitions->TargetIntent()->GetData<std::string>("challenge_id"), "dc_7");
    auto* menu = Make<MainMenuUIContainer>("Menu");
    Step();
    EXPECT_NE(transitions->TargetIntent(), nullptr) << "kept until the starting panels are shown";
    ASSERT_TRUE(StepUntil([&] { return transitions->TargetIntent() == nullptr; }, 30));

    // The panels are up by now, so ShowIntentTarget consumes the intent within the call and no
    // frame is needed in between.
    transitions->SetTargetIntent(IntentActions::Open, IntentTargets::Tournament);
    menu->ShowIntentTarget();
    EXPECT_EQ(transitions->TargetIntent(), nullptr);
    transitions->SetTargetIntent("open", "somewhere");
    menu->ShowIntentTarget();
    EXPECT_EQ(transitions->TargetIntent(), nullptr) << "an intent the menu does not know is dropped too";
}

// ---- Match hand-over ----

TEST_F(SceneTransitionTest, TheModelWaitsForTheInitialiserAndOnlyTheNewestIsHandedOver) {
    // The handler holds on to a model until the gameplay initialiser exists. A newer model
    // replaces the one waiting, and the handler's own reference is cleared once the model has been
    // handed over.
    auto* handler = Make<SceneTransitionOwnershipHandler>("SceneTransitionOwnershipHandler");
    const auto first = Match(GameModeType::FreeKicks, "L1");
    const auto second = Match(GameModeType::Tournament);
    handler->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(first);
    Step(3);
    handler->PassGameModeDataOwnershipToGameplayInitializerDuringSceneLoad(second);
    Step(3);
    EXPECT_TRUE(links->handedOver.empty());
    EXPECT_EQ(handler->TemporaryOwnershipDuringSceneTransitionGameModeData, second);

    links->initialiserExists = true;
    Step(2);
    // A count of one also shows that the earlier request delivers nothing later on. It is asserted
    // because front() on an empty list is undefined.
    ASSERT_EQ(links->handedOver.size(), 1u);
    EXPECT_EQ(links->handedOver.front(), second);
    EXPECT_EQ(handler->TemporaryOwnershipDuringSceneTransitionGameModeData, nullptr);
}

}  // namespace
}  // namespace boot_test
