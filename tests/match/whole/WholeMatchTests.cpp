#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>

#include "app/ScriptedPlayer.h"
#include "engine/audio/AudioLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/tween/Tweens.h"
#include "frame/boot/RebootManager.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/SimplePopupBehaviour.h"
#include "match/Initialiser.h"
#include "match/MatchMetaLinks.h"
#include "match/freekicks/KickControllerFreeKicks.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/MatchRandom.h"
#include "match/model/ShotResultData.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/ui/EndGameMatchResult.h"
#include "match/ui/EndGamePlayerDetails.h"
#include "match/ui/EndGameUIPanel.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGamePlayerTurnIndicator.h"
#include "match/ui/InGameTopBarPlayerScores.h"
#include "match/ui/InGameUIPanel.h"
#include "match/ui/LoadingMatchPlayerStats.h"
#include "match/ui/LoadingMatchPlayerStatsItem.h"
#include "match/ui/LoadingMatchUIPanel.h"
#include "match/ui/PauseGameUIPanel.h"
#include "match/ui/TournamentEndGameUIPanel.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/LeaderboardManager.h"
#include "online/models/MatchRecords.h"
#include "support/MenuMatchStart.h"
#include "support/MenuTestSupport.h"

namespace whole_match_test {
namespace {

using GameModeType = Online::Server::Models::GameModeType;
using Status = GameplayManagerHost::FindMatchStatus;

constexpr const char* kWinClip = "sfx_ui_end_game_win";
constexpr const char* kLoseClip = "sfx_ui_end_game_lose";
// Compared whole with the bot's skin id, and searched for as part of the model's name on the
// versus and end screens.
constexpr const char* kAltSkin = "opponent_alt_skin";

// A missing label gives a visible marker instead of a crash, so a failed comparison shows that the
// label was not there.
std::string Text(const engine::Ref<engine::Label>& label) {
    return label.Get() ? label.Get()->text() : "<none>";
}
// Counts the parents as well: an object that is switched on under a hidden parent is not active
// here, while activeSelf would say it is.
bool ActiveInScene(const engine::GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}
// Takes references to objects and to components alike. The choice is made at compile time, so the
// component branch is not compiled for GameObject. An empty reference counts as inactive.
template <class T>
bool ActiveInScene(const engine::Ref<T>& component) {
    const T* c = component.Get();
    if constexpr (std::is_same_v<T, engine::GameObject>)
        return ActiveInScene(c);
    else
        return c != nullptr && c->gameObject()->activeInHierarchy();
}

// The name of the character model standing under a root, searched depth first; empty when none.
std::string ModelUnder(const engine::GameObject* root) {
    // The recursion ends here or at an object without children. The root's own name is not looked
    // at, only the names below it.
    if (root == nullptr) return "";
    for (const engine::Transform* child : root->transform()->children()) {
        const std::string& name = child->gameObject()->name();
        // A child's own name is tested before its children, so the outermost match on a branch is
        // the one returned.
        if (name.find("models/characters/") != std::string::npos) return name;
        std::string below = ModelUnder(child->gameObject());
        if (!below.empty()) return below;
    }
    return "";
}
// The model on the versus' or end screen's right side (the opponent's).
std::string OpponentModelOnScreen() {
    const CharacterSelectionController* characters = CharacterSelectionController::instance();
    return characters ? ModelUnder(characters->matchRightCharacterRoot.Get()) : "";
}

// The current container may belong to another scene. The cast then gives null, and this is why the
// waits test GameUi() before they use it.
GameplayUIContainer* GameUi() {
    return dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance());
}

// The whole game against the stand-in, matches started from its shipped menu as the league card starts
// them, the local side played by the scripted player.
class WholeMatch : public menu_test::MenuE2E {
public:
    void SetUp() override {
        // Set before the base class's SetUp runs, so that the setting is there when the base
        // builds its world.
        withPlainScreens = false;
        MenuE2E::SetUp();
    }
    void TearDown() override {
        // The scripted player is kept across scene loads, so no scene change removes it and it has
        // to be destroyed here.
        if (scripted) engine::Destroy(scripted->gameObject());
        // The registered callback holds this fixture's address and must be gone before the fixture
        // is. The registration is found by its key, so the empty function only fills the place.
        GameplayCallbacks::OnShotResult.Unregister(
            DelegateCallback<const ShotResultData&>::Keyed(this, [](const ShotResultData&) {}));
        // Drops the seeded source, so that a later test does not draw from this one's sequence.
        MatchRandom::SetSeedSource(nullptr);
        MenuE2E::TearDown();
    }

    // How the local side plays. The defaults save well and take each turn; the row that loses by
    // time-outs switches both off.
    struct Player {
        std::uint32_t seed = 1;
        std::optional<float> savePhase = ScriptedPlayer::GoodSavePhase;
        bool playLocalTurns = true;
    };

    // At the home screen with the match's seed and the scripted player in place.
    void Prepare(const Player& player) {
        // The home screen comes first, so the seed and the scripted player are in place before a
        // match can be started from the menu.
        ReachHome();
        MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(player.seed));
        engine::GameObject* go = engine::GameObject::Create("ScriptedPlayer");
        // The object stays inactive while its fields are filled in, so that the component starts
        // with the row's values and not with its defaults.
        go->SetActive(false);
        auto* script = go->AddComponent<ScriptedPlayer>();
        // Gives the player another seed than the match, so the two do not draw the same sequence.
        // The arithmetic is unsigned and wraps at 32 bits: seed 1 becomes 2654435778 and seed 2
        // becomes 1013904243.
        script->seed = player.seed * 2654435761u + 17u;
        script->savePhase = player.savePhase;
        script->playLocalTurns = player.playLocalTurns;
        go->SetActive(true);
        // The match moves from the menu scene to the game scene and back, and the scripted player
        // has to survive both loads.
        engine::DontDestroyOnLoad(go);
        scripted = engine::Ref<ScriptedPlayer>(script);
        // Keyed by the fixture, which is the key TearDown uses to take it away again.
        GameplayCallbacks::OnShotResult.Register(DelegateCallback<const ShotResultData&>::Keyed(
            this, [this](const ShotResultData&) { ++shotsSeen; }));
    }

    // At the home screen on a Wednesday of the stand-in's weekly cup, rated for tournaments and joined.
    void PrepareInTheWeeklyCup(const Player& player) {
        // The clock and the stored profile are changed before Prepare, whose way to the home
        // screen is where the game picks them up.
        DriveClock(engine::DateTime(2030, 5, 1, 12, 0, 0, engine::DateTimeKind::Utc));
        EditFixture([](nlohmann::json& game) { game["ap"]["mcp"] = 40; });
        Prepare(player);
        // A failed ASSERT leaves this function but not the test that called it, so callers check
        // HasFatalFailure() before they go on.
        ASSERT_TRUE(RunUntil([&] { return Host()->TournamentManager()->IsLoaded(); }));
        // Joining is a task that needs frames to finish. The result may be read only after
        // RunUntil has seen it complete.
        engine::Task<TournamentManager::TournamentOpResultEnum> joining =
            Host()->TournamentManager()->JoinTournament(std::nullopt);
        ASSERT_TRUE(RunUntil([&] { return joining.IsCompleted(); }));
        ASSERT_EQ(joining.Result(), TournamentManager::TournamentOpResultEnum::Success);
        Settled();
    }

    // Empty when there is no loadout, which the league test treats as fatal before it picks the
    // opponent's character.
    static std::string LocalCharacter() {
        const auto loadout = MatchMetaLinks::Current().CurrentLoadout();
        return loadout ? loadout->characterId : "";
    }

    static LoadingMatchUIPanel* Versus() {
        return Menu() ? Menu()->GetPanel<LoadingMatchUIPanel>(UIPanel::LoadingMatchMenu) : nullptr;
    }
    // The game scene in, the menu scene gone.
    static bool InGameScene() {
        // During the change of scenes both can be loaded for a while, so the menu must be gone and
        // the match's initialiser present as well.
        return Loaded("Game") && !Loaded(scenes::kMenuScene) && Initialiser::instance() != nullptr;
    }

    // Requests the stand-in got on a game API path.
    int Posts(const std::string& path) const {
        // Counts logged requests whose path matches exactly, whatever the answer was, so a refused
        // request counts too. The path is given without /api/v1, whereas SetFault takes it in
        // full.
        int count = 0;
        for (const standin::LoggedRequest& request : server->Requests())
            count += request.path == "/api/v1" + path ? 1 : 0;
        return count;
    }

    // Becomes empty when the object is destroyed, so TearDown can test it first.
    engine::Ref<ScriptedPlayer> scripted;
    // Counts the shots of both sides. The league test compares it with the number it has checked
    // to notice a new one.
    int shotsSeen = 0;
};

// ---- League matches played whole ----

enum class Course { LocalWins, LocalWinsEarly, LocalLoses, SuddenDeath };

// A seed with the course it is known to give. The course is asserted in the test, not forced on
// the match.
struct LeagueRow {
    std::string name;
    WholeMatch::Player player;
    bool sameCharacter;  // the stand-in's next bot plays the local player's character
    Course course;
};

// Google Test finds this by the row's type and prints the name in its messages instead of the
// row's bytes.
void PrintTo(const LeagueRow& row, std::ostream* os) {
    *os << row.name;
}

class LeagueWholeMatch : public WholeMatch, public ::testing::WithParamInterface<LeagueRow> {};

TEST_P(LeagueWholeMatch, TheVersusThePitchAndTheEndScreenFollowTheMatch) {
    const LeagueRow& row = GetParam();
    Prepare(row.player);
    const std::string local = LocalCharacter();
    ASSERT_FALSE(local.empty());
    // With two characters to choose from, the other one is taken when the row wants them to
    // differ: Male_Human against a local Female_Human, and Female_Human otherwise.
    server->FixNextBot(row.sameCharacter ? local : (local == "Female_Human" ? "Male_Human" : "Female_Human"));
    // Read before the match starts, because the profile is expected to hold the new total by the
    // time the end screen is checked.
    const std::int64_t careerBefore = IOnlineSession::Instance()->GameProfile()->arenaProfile.careerPoints;

    const auto wallStart = std::chrono::steady_clock::now();
    const int frameStart = engine::Time::frameCount();
    const std::shared_ptr<FreeKicksGameModeData> match =
        test_support::StartMatchFromMenu(GameModeType::FreeKicks, std::string("League_1"));
    ASSERT_NE(match, nullptr);
    // The panel goes away with the menu scene, so it is held by a reference that turns empty, and
    // the waits below test it before reading a label.
    const engine::Ref<LoadingMatchUIPanel> versus(Versus());
    ASSERT_TRUE(versus);

    // The versus: the spinner and the local player while the opponent is a question mark.
    ASSERT_TRUE(RunUntil([&] { return versus && ActiveInScene(versus->questionMark); }, 300));
    // Checked while the question mark is still up, since the turning spinner belongs to the search
    // and not to the opponent's reveal.
    EXPECT_TRUE(engine::Tweens::IsTweening(versus->spinner->transform())) << "the spinner turns";
    EXPECT_EQ(Text(versus->playerStats->playerName),
              IOnlineSession::Instance()->GameProfile()->playerProfile.name);
    EXPECT_FALSE(ActiveInScene(versus->playerStats->opponentName));

    // Then the opponent with his stats' bands, "LOADING_ARENA", and the game scene 3.5 s later.
    const std::string loadingArena = LocalizationManager::Text("LOADING_ARENA");
    ASSERT_TRUE(RunUntil([&] { return versus && Text(versus->loadingText) == loadingArena; }, 1200));
    // The start of the measured reading time. It is taken in game time right after the text
    // changed, before any further frames pass.
    const double versusShown = engine::Time::timeAsDouble();
    Settled(20);
    ASSERT_NE(match->Opponent(), nullptr);
    EXPECT_EQ(Text(versus->playerStats->opponentName), match->Opponent()->name);
    ASSERT_FALSE(versus->playerStats->opponentStats.empty());
    // The band is worked out from the model's value and not from what the item shows. No more than
    // one of the three backgrounds may be on, and it must be the one for that band.
    for (const auto& item : versus->playerStats->opponentStats) {
        const std::int32_t value = match->Opponent()->GetStatValue(item->myStat);
        EXPECT_EQ(item->targetValue, value);
        const int band = LoadingMatchPlayerStatsItem::Band(value);
        EXPECT_EQ(item->step1Bg->activeSelf(), band == 1) << value;
        EXPECT_EQ(item->step2Bg->activeSelf(), band == 2) << value;
        EXPECT_EQ(item->step3Bg->activeSelf(), band == 3) << value;
    }
    // Comparing the two truth values checks both directions: the other skin must appear when the
    // characters match and must not appear when they differ.
    EXPECT_EQ(OpponentModelOnScreen().find(kAltSkin) != std::string::npos, row.sameCharacter)
        << OpponentModelOnScreen();
    ASSERT_TRUE(RunUntil([&] { return InGameScene(); }, 600));
    // The text changes after its fade-out of 0.2 s; the look at the versus counts from the fade's start.
    EXPECT_NEAR(engine::Time::timeAsDouble() - versusShown, LoadingMatchUIPanel::readOpponentStatsDelay - 0.2,
                0.05);
    // The search's status must be back at its start once the match has begun, so that an old
    // answer does not meet the next search.
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), Status::NotStarted);

    // The pitch: the opponent wears the other skin exactly when both play one character.
    ASSERT_TRUE(RunUntil([&] { return GameUi() && GameUi()->topBar && GameUi()->topBar->isShowing; }, 1200));
    // The versus screen showed a model in the menu scene; this is the bot that really plays, so
    // its skin is checked separately.
    const KickControllerFreeKicks* kick =
        dynamic_cast<KickControllerFreeKicks*>(Initialiser::instance()->activeKickController.Get());
    ASSERT_NE(kick, nullptr);
    ASSERT_NE(kick->botInstance, nullptr);
    EXPECT_EQ(kick->botInstance->skinId == kAltSkin, row.sameCharacter);

    // The HUD after each shot: the top bar's scores follow the match; in sudden death the round reads
    // "TURN_EXTRA_ROUND" and the shoot-out marks show.
    InGameUIPanel* hud = GameUi()->topBar.Get();
    // The top bar may need some frames to catch up with the model. These variables remember which
    // shots have been compared, how many the bar never caught up with, and the frame at which the
    // current wait began, or -1 when there is none.
    int checkedShots = 0;
    int hudBehind = 0;
    std::set<std::string> roundTexts;
    bool shootoutMarksShown = false;
    int waitingSince = -1;
    const bool ended = RunUntil(
        [&] {
            // The wait ends as soon as the match is finished, so the last shot may go unchecked
            // here. The end screen's score check further down covers it.
            if (match->IsGameFinished()) return true;
            if (hud == nullptr || !Initialiser::instance()) return false;
            // Runs each frame, but a set keeps every text once. It is searched for the extra
            // round's name after the match.
            roundTexts.insert(Text(hud->turnIndicator->roundNumberLabel));
            if (match->IsInShootOuts() && ActiveInScene(hud->localPlayerScore->shootoutIndicatorContainer))
                shootoutMarksShown = true;
            // Starts a wait at the first frame after a new shot. Shots that arrive during a wait
            // do not restart it.
            if (checkedShots < shotsSeen && waitingSince < 0) waitingSince = engine::Time::frameCount();
            if (waitingSince >= 0) {
                const bool shown =
                    Text(hud->localPlayerScore->playerScore) == std::to_string(match->LocalPlayerScore()) &&
                    Text(hud->opponentScore->playerScore) == std::to_string(match->OpponentScore());
                // A shot noticed at frame 1000 may show its score up to frame 1120; at 1121 it is
                // counted as behind. Either way the wait closes and takes in every shot seen so
                // far.
                if (shown || engine::Time::frameCount() - waitingSince > 120) {
                    hudBehind += shown ? 0 : 1;
                    checkedShots = shotsSeen;
                    waitingSince = -1;
                }
            }
            return false;
        },
        60 * 60 * 20);
    ASSERT_TRUE(ended);
    // Without this, a match in which no shot was compared would pass the next check with zero
    // failures.
    EXPECT_GT(checkedShots, 0);
    EXPECT_EQ(hudBehind, 0) << "the top bar shows the score after every shot";

    // The course the seed gives, first.
    const bool localWins = EndGameScreenPanel::IsLocalVictory(*match);
    // The rest of the test is judged by how the match went, so a seed that no longer gives its
    // course stops here with a clear reason instead of failing in later checks.
    switch (row.course) {
        case Course::LocalWins:
            ASSERT_TRUE(localWins);
            break;
        case Course::LocalWinsEarly:
            ASSERT_TRUE(localWins);
            ASSERT_LT(match->CurrentRound(), 5) << "decided before the fifth round";
            break;
        case Course::LocalLoses:
            ASSERT_FALSE(localWins);
            // Shows that the loss came from turns running out and not from shots that were taken
            // badly.
            ASSERT_EQ(scripted->dragsStarted, 0) << "every local turn timed out";
            break;
        case Course::SuddenDeath:
            ASSERT_GT(match->ShootoutRoundCount(), 0)
                << "level after five rounds: " << match->LocalPlayerScore() << "-" << match->OpponentScore()
                << " round " << match->CurrentRound();
            break;
    }
    if (row.course == Course::SuddenDeath) {
        // Both flags were gathered during the match, because the HUD no longer shows them once the
        // match has ended.
        EXPECT_TRUE(shootoutMarksShown);
        EXPECT_TRUE(roundTexts.count(LocalizationManager::Text("TURN_EXTRA_ROUND"))) << "sudden death named";
    }

    // The end screen: framing, score (the sudden-death goals with the rest), the stand-in's career points and
    // rewards, the end sound, then continue.
    engine::AudioLog::Current().Clear();
    // The audio log was emptied just before this, after the match had finished, so the counts
    // below belong to the end screen.
    auto* end = dynamic_cast<EndGameUIPanel*>(GameUi()->GetPanel(UIPanel::EndGame));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(RunUntil([&] { return end->isShowing && ActiveInScene(end->continueButton.Get()); }, 1200));
    Settled(30);
    // The answer of the server to the reported match. The rewards and career points on the screen
    // are compared with it and not with fixed numbers.
    const auto result = Host()->LeaderboardManager()->lastMatchResult();
    ASSERT_NE(result, nullptr) << "the stand-in took the result";
    EXPECT_EQ(Text(end->youWinText),
              LocalizationManager::Text(localWins ? "ENDGAME_YOU_WIN" : "ENDGAME_YOU_LOSE"));
    EXPECT_EQ(end->leftPlayer->winBackground->activeSelf(), localWins);
    EXPECT_EQ(end->rightPlayer->winBackground->activeSelf(), !localWins);
    EXPECT_EQ(Text(end->endGameMatchResult->leftPlayerScore), std::to_string(match->LocalPlayerScore()));
    EXPECT_EQ(Text(end->endGameMatchResult->rightPlayerScore), std::to_string(match->OpponentScore()));
    // Zero would say nothing about who won, so it is excluded before the sign is compared with the
    // outcome.
    ASSERT_NE(result->careerPoints, 0);
    EXPECT_EQ(result->careerPoints > 0, localWins);
    // A plus is added for a win only; a loss already carries its minus from std::to_string. So 25
    // reads "+25" and -10 reads "-10".
    EXPECT_EQ(Text(end->careerPointsText), (localWins ? "+" : "") + std::to_string(result->careerPoints));
    EXPECT_EQ(IOnlineSession::Instance()->GameProfile()->arenaProfile.careerPoints,
              careerBefore + result->careerPoints);
    int slots = 0;
    for (const auto& slot : end->extraCurrencyRewards) slots += slot->gameObject()->activeSelf() ? 1 : 0;
    // The screen has room for three currencies: five rewards light three slots, and one reward
    // lights one.
    EXPECT_EQ(slots, static_cast<int>(std::min<std::size_t>(result->winCurrencies.size(), 3)));
    EXPECT_EQ(end->receivedBag->gameObject()->activeSelf(), localWins) << "a won match brings a bag";
    // The right sound must play exactly once and the other one not at all, so a clip that is
    // played twice fails as well.
    EXPECT_EQ(engine::AudioLog::Current().CountClip(localWins ? kWinClip : kLoseClip), 1u);
    EXPECT_EQ(engine::AudioLog::Current().CountClip(localWins ? kLoseClip : kWinClip), 0u);
    EXPECT_EQ(OpponentModelOnScreen().find(kAltSkin) != std::string::npos, row.sameCharacter)
        << OpponentModelOnScreen();
    // The result went out once, and a match that was played to its end must not be sent as a
    // forfeit too.
    EXPECT_EQ(Posts("/game/match-finished"), 1);
    EXPECT_EQ(Posts("/game/forfeit-match"), 0);

    // Called twice on purpose, like a double tap; the return to the menu must still go through
    // normally.
    end->BackToMainMenu();
    end->BackToMainMenu();
    // Turns empty when the panel is destroyed, which the next wait uses to know that the game
    // scene has really gone.
    const engine::Ref<EndGameUIPanel> endRef(end);
    ASSERT_TRUE(RunUntil([&] { return !endRef && Menu() && !Menu()->IsShowingStartingPanels(); }, 1200));
    // After a league match the menu opens without a target, unlike a tournament match, which asks
    // for its tournament.
    EXPECT_EQ(SceneTransitionManager::instance()->TargetIntent(), nullptr);
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    // Information for the log; neither the frame count nor the wall time is checked.
    std::printf("[whole match] %s: %d frames, %lld ms wall, score %d-%d\n", row.name.c_str(),
                engine::Time::frameCount() - frameStart, static_cast<long long>(wall.count()),
                match->LocalPlayerScore(), match->OpponentScore());
}

// Inside the braces stand the seed, the save phase and whether local turns are played. The courses
// hang on the order in which random numbers are drawn, so a change to that order may call for
// other seeds here.
INSTANTIATE_TEST_SUITE_P(
    Seeds, LeagueWholeMatch,
    ::testing::Values(
        LeagueRow{"win_early_end", {10, ScriptedPlayer::GoodSavePhase, true}, false, Course::LocalWinsEarly},
        LeagueRow{"loss_by_time_outs", {5, std::nullopt, false}, false, Course::LocalLoses},
        LeagueRow{"level_after_five_sudden_death", {1, 0.6f, true}, false, Course::SuddenDeath},
        LeagueRow{"same_character", {11, 0.6f, true}, true, Course::LocalWins}),
    [](const auto& info) { return info.param.name; });

// ---- Leaving, rebooting, failing ----

// A league match started and played by the scripted player up to the HUD; false when it never got there.
class LeagueMatchOn : public WholeMatch {
public:
    bool StartAndReachTheHud(const Player& player = {}) {
        Prepare(player);
        match = test_support::StartMatchFromMenu(GameModeType::FreeKicks, std::string("League_1"));
        // The null check comes first, so a match that failed to start gives false at once instead
        // of waiting for a HUD.
        return match != nullptr &&
               RunUntil([&] { return InGameScene() && GameUi() && GameUi()->topBar->isShowing; }, 2400);
    }
    EndGameUIPanel* EndScreen() {
        return GameUi() ? dynamic_cast<EndGameUIPanel*>(GameUi()->GetPanel(UIPanel::EndGame)) : nullptr;
    }
    // Until the end screen's continue shows.
    bool RunToEndScreen() {
        // The panel is fetched again on each try, because the container may not be there yet or
        // may have been replaced.
        return RunUntil(
            [&] {
                EndGameUIPanel* end = EndScreen();
                return end && end->isShowing && ActiveInScene(end->continueButton.Get());
            },
            60 * 60 * 20);
    }
    // Shared with the game, so the test can still read the outcome after the scene that played the
    // match has gone.
    std::shared_ptr<FreeKicksGameModeData> match;
};

TEST_F(LeagueMatchOn, PausedTheClockStopsEvenThroughTheBackgroundThenLeavingForfeitsOnce) {
    ASSERT_TRUE(StartAndReachTheHud());
    // One counter for each callback. The address of the counter is also the key of its
    // registration, which keeps the three apart.
    int paused = 0, resumed = 0, leaving = 0;
    GlobalCallbacks::OnGamePaused.Register(EmptyVoidDelegate::Callback::Keyed(&paused, [&] { ++paused; }));
    GlobalCallbacks::OnGameResumed.Register(EmptyVoidDelegate::Callback::Keyed(&resumed, [&] { ++resumed; }));
    GlobalCallbacks::OnLeavingGame.Register(EmptyVoidDelegate::Callback::Keyed(&leaving, [&] { ++leaving; }));

    // Pause and resume, a short trip to the background while paused.
    GameUi()->ShowPanel(UIPanel::PauseMenu);
    auto* pause = dynamic_cast<PauseGameUIPanel*>(GameUi()->GetPanel(UIPanel::PauseMenu));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(paused, 1);
    // Taken after the pause has set in, as the value game time must keep until the menu closes.
    const double frozen = engine::Time::timeAsDouble();
    Settled(30);
    // Going to the background and back raises a pause and a resume of the device. That resume must
    // not start the match again while the pause menu is open.
    engine::Device::RaisePause(true);
    Settled(5);
    engine::Device::RaisePause(false);
    Settled(5);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Exact equality is right for this double: with a time scale of 0 nothing is added to it, so
    // there is no rounding to allow for.
    EXPECT_EQ(engine::Time::timeAsDouble(), frozen) << "no game time passes behind the menu";
    pause->OnCloseButtonClick();
    Settled(30);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(resumed, 1);
    EXPECT_GT(engine::Time::timeAsDouble(), frozen);

    // Pause again and leave, tapped twice: one forfeit, no resume.
    GameUi()->ShowPanel(UIPanel::PauseMenu);
    Settled(10);
    // Tapped twice, so the second call arrives while the first is already leaving. The counts
    // below must still be one.
    pause->LeaveGame();
    pause->LeaveGame();
    ASSERT_TRUE(RunToEndScreen());
    EXPECT_EQ(leaving, 1);
    // Still 1 from the first pause. Leaving sets the clock running again, as the next line checks,
    // but does not announce a resumed game.
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(match->IsForfeit());
    EndGameUIPanel* end = EndScreen();
    EXPECT_TRUE(end->endGameMatchResult->forfeitContainer->activeSelf()) << "the forfeit notice";
    EXPECT_EQ(Text(end->youWinText), LocalizationManager::Text("ENDGAME_YOU_LOSE"));
    EXPECT_EQ(Posts("/game/forfeit-match"), 1);
    // A match that was left is reported by the forfeit alone, not by a finished match as well.
    EXPECT_EQ(Posts("/game/match-finished"), 0);
    EXPECT_TRUE(AllSimplePopups().empty()) << "the stand-in refused nothing";
    // The callbacks refer to counters on this function's stack, so they are taken out under the
    // same keys before the counters go out of scope.
    GlobalCallbacks::OnGamePaused.Unregister(EmptyVoidDelegate::Callback::Keyed(&paused, [] {}));
    GlobalCallbacks::OnGameResumed.Unregister(EmptyVoidDelegate::Callback::Keyed(&resumed, [] {}));
    GlobalCallbacks::OnLeavingGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&leaving, [] {}));
}

// The two ways to reach the end screen. They differ in which request reports the match, so both
// are taken through the reboot.
struct RebootRow {
    std::string name;
    bool leave;  // left through the pause menu (tapped twice) before the end screen
};

void PrintTo(const RebootRow& row, std::ostream* os) {
    *os << row.name;
}

class RebootOnTheEndScreen : public LeagueMatchOn, public ::testing::WithParamInterface<RebootRow> {};

// Five minutes in the background on the end screen reboot the game softly: the finished match was
// reported once and stays so.
TEST_P(RebootOnTheEndScreen, ReportsTheFinishedMatchOnlyOnce) {
    // The test takes over the clock before the game starts, so that it can jump ahead later
    // without waiting.
    DriveClock(engine::DateTime(2030, 4, 29, 12, 0, 0, engine::DateTimeKind::Utc));
    ASSERT_TRUE(StartAndReachTheHud({6, ScriptedPlayer::GoodSavePhase, true}));
    if (GetParam().leave) {
        GameUi()->ShowPanel(UIPanel::PauseMenu);
        Settled(10);
        auto* pause = dynamic_cast<PauseGameUIPanel*>(GameUi()->GetPanel(UIPanel::PauseMenu));
        ASSERT_NE(pause, nullptr);
        pause->LeaveGame();
        pause->LeaveGame();
    }
    ASSERT_TRUE(RunToEndScreen());
    // Both counts are kept for comparison after the reboot. Their sum must be 1: the match was
    // reported, and by one path only.
    const int finished = Posts("/game/match-finished");
    const int forfeits = Posts("/game/forfeit-match");
    EXPECT_EQ(finished + forfeits, 1);
    EXPECT_EQ(forfeits, GetParam().leave ? 1 : 0);
    // The finished match stands: forfeiting it now changes and sends nothing.
    Initialiser::instance()->ForfeitMatch();
    // Gives a wrongly sent forfeit time to reach the server before the count is read.
    Settled(10);
    EXPECT_EQ(match->IsForfeit(), GetParam().leave);
    EXPECT_EQ(Posts("/game/forfeit-match"), forfeits);

    // The time away is measured between the pause and the resume, so the clock moves in between.
    // 301 seconds is one second more than five minutes.
    engine::Device::RaisePause(true);
    testClock->Advance(engine::TimeSpan::FromSeconds(301));
    engine::Device::RaisePause(false);
    // Waits for the reboot's flag first. Without it, a reboot that never began would show up only
    // as a failure of the longer wait below.
    ASSERT_TRUE(RunUntil([&] { return RebootManager::isReboot; }, 60)) << "the soft reboot began";
    ASSERT_TRUE(RunUntil([&] { return AtMenu() && Menu() && !Menu()->IsShowingStartingPanels(); }, 6000));
    // Extra frames at the menu, so that a second report sent late after the restart would still be
    // counted.
    Settled(60);
    EXPECT_EQ(Posts("/game/match-finished"), finished);
    EXPECT_EQ(Posts("/game/forfeit-match"), forfeits) << "no second report";
    EXPECT_TRUE(AllSimplePopups().empty()) << "the stand-in refused nothing";
}

INSTANTIATE_TEST_SUITE_P(Ends, RebootOnTheEndScreen,
                         ::testing::Values(RebootRow{"played_to_the_end", false},
                                           RebootRow{"left_tapped_twice", true}),
                         [](const auto& info) { return info.param.name; });

// The server refuses the result of a match that was won. The end screen must still offer the way
// out and must not show rewards that nobody granted.
TEST_F(LeagueMatchOn, AFailedResultPostShowsContinueWithoutRewards) {
    standin::Fault refused;
    refused.count = 0;
    // Set before the match is started, so that the first report is already refused.
    server->SetFault("/api/v1/game/match-finished", refused);
    ASSERT_TRUE(StartAndReachTheHud({6, ScriptedPlayer::GoodSavePhase, true}));
    ASSERT_TRUE(RunToEndScreen());
    // At least one and not exactly one, since a refused report may be sent again.
    EXPECT_GE(Posts("/game/match-finished"), 1);
    EndGameUIPanel* end = EndScreen();
    EXPECT_EQ(Text(end->youWinText), LocalizationManager::Text("ENDGAME_YOU_WIN")) << "seed 6 wins";
    EXPECT_FALSE(end->careerPointsContainer->activeSelf());
    EXPECT_FALSE(end->receivedBag->gameObject()->activeSelf());
    // Each slot must be hidden, because without an answer there are no currencies to fill it with.
    for (const auto& slot : end->extraCurrencyRewards) EXPECT_FALSE(slot->gameObject()->activeSelf());
    // The fault is lifted before the popups are confirmed, so that requests made on the way back
    // to the menu are answered normally.
    server->ClearFaults();
    for (SimplePopupBehaviour* popup : AllSimplePopups()) popup->okAction->onClick.Invoke();
    end->BackToMainMenu();
    const engine::Ref<EndGameUIPanel> endRef(end);
    ASSERT_TRUE(RunUntil([&] { return !endRef && Menu() && !Menu()->IsShowingStartingPanels(); }, 1200));
}

// ---- A failed search ----

struct SearchFailureRow {
    // One refusal of the search and the popup text it must lead to.
    std::string name;
    GameModeType mode;
    int code;
    // The server's own wording. The popup shows it only in the row for a code without a text of
    // its own.
    std::string message;
    std::string popupText;  // the shipped sheet's text
};

void PrintTo(const SearchFailureRow& row, std::ostream* os) {
    *os << row.name;
}

class SearchFailure : public WholeMatch, public ::testing::WithParamInterface<SearchFailureRow> {};

TEST_P(SearchFailure, ThePopupNamesTheReasonAndOkBringsTheMenuBack) {
    const SearchFailureRow& row = GetParam();
    // The mode decides three things here: how the session is prepared, which path is refused, and
    // whether a league id is passed.
    const bool tournament = row.mode == GameModeType::Tournament;
    if (tournament)
        PrepareInTheWeeklyCup({});
    else
        Prepare({});
    // The cup's preparation can fail inside its own function, which does not end this test, so it
    // stops here.
    if (HasFatalFailure()) return;
    standin::Fault refused;
    refused.resultCode = row.code;
    refused.httpStatus = 400;
    refused.message = row.message;
    // Set after the preparation, so that login and joining the cup are answered normally and only
    // the search is refused. The two modes search through different paths.
    server->SetFault(tournament ? "/api/v1/server/request-match" : "/api/v1/game/find-match", refused);

    const std::shared_ptr<FreeKicksGameModeData> match = test_support::StartMatchFromMenu(
        row.mode, tournament ? std::nullopt : std::optional<std::string>("League_1"));
    ASSERT_NE(match, nullptr);
    SimplePopupBehaviour* popup = nullptr;
    // Other popups may be open too, so the right one is known by its title and its whole
    // description. Both labels are tested first because a popup may lack them.
    ASSERT_TRUE(RunUntil([&] {
        for (SimplePopupBehaviour* open : AllSimplePopups())
            if (open->title && open->title->text() == "Error" && open->description &&
                open->description->text() == row.popupText)
                popup = open;
        return popup != nullptr;
    })) << "no popup with that text";
    // The failed search must leave no status behind, or the next one would start from this answer.
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), Status::NotStarted);
    EXPECT_NE(SceneTransitionManager::instance()->ArenaLoadingState(), ArenaLoadingState::Loaded)
        << "the arena is unloaded";

    // Presses the popup's own button, so the way back to the menu runs through the action a player
    // would trigger.
    popup->okAction->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return !Menu()->IsOpen(UIPanel::LoadingMatchMenu); }, 120)) << "versus gone";
    Settled(60);
    const CharacterSelectionController* characters = CharacterSelectionController::instance();
    ASSERT_NE(characters, nullptr);
    // The versus screen takes the place of the menu's character. He must be back, and both versus
    // places must be empty, or models would stand inside each other.
    EXPECT_TRUE(characters->currentCharacter) << "the menu's character is back";
    EXPECT_EQ(ModelUnder(characters->matchRightCharacterRoot.Get()), "");
    EXPECT_EQ(ModelUnder(characters->matchLeftCharacterRoot.Get()), "");
    EXPECT_FALSE(Loaded("Game"));
}

// The first three codes have fixed texts, and the server's words (busy, late, alone) do not appear
// in them. The last one puts the server's message into a general text with its angle brackets
// escaped, so <b> is shown as written and does not turn the text bold.
INSTANTIATE_TEST_SUITE_P(
    Replies, SearchFailure,
    ::testing::Values(SearchFailureRow{"league", GameModeType::FreeKicks, 3001, "busy",
                                       "No opponent was found. Please try again."},
                      SearchFailureRow{"tournament_out_of_round", GameModeType::Tournament, 7001, "late",
                                       "This tournament round is over. Wait for the next round to play."},
                      SearchFailureRow{"tournament_alone", GameModeType::Tournament, 6003, "alone",
                                       "Nobody else has joined this tournament yet. Try again soon."},
                      SearchFailureRow{"tournament_other", GameModeType::Tournament, 7003,
                                       "Cup <b>closed</b>",
                                       "An error occurred: Cup &lt;b&gt;closed&lt;/b&gt;"}),
    [](const auto& info) { return info.param.name; });

// ---- Tournament matches ----

struct TournamentRow {
    std::string name;
    // Also the expected answer to IsForfeit and to whether the forfeit notice shows.
    bool leave;  // left through the pause menu once the HUD is up
};

void PrintTo(const TournamentRow& row, std::ostream* os) {
    *os << row.name;
}

class TournamentWholeMatch : public WholeMatch, public ::testing::WithParamInterface<TournamentRow> {
public:
    // The points the stand-in gave the player's last tournament match; none when it scored none.
    std::optional<std::int64_t> StandinLastMatchPoints() {
        // Overwritten by each round that has scores, so the last one met wins. The players here
        // have one match behind them, so there is a single score to find.
        std::optional<std::int64_t> last;
        standin::PlayerData player = StandinPlayer();
        for (const auto& [id, entry] : player.Side("tournaments").items()) {
            // Entries that are not tournaments with rounds are passed over instead of failing the
            // read.
            if (!entry.is_object() || !entry.contains("rounds")) continue;
            for (const auto& round : entry["rounds"])
                if (round.contains("scores") && round["scores"].is_array() && !round["scores"].empty())
                    last = round["scores"].back().get<std::int64_t>();
        }
        return last;
    }
};

TEST_P(TournamentWholeMatch, TheEndScreenShowsTheScoreTheServerGaveAndContinueOpensTheTournament) {
    const TournamentRow& row = GetParam();
    // Uses the same seed as the league tests that win with seed 6, so the played row is expected
    // to end in a win.
    PrepareInTheWeeklyCup({6, ScriptedPlayer::GoodSavePhase, true});
    if (HasFatalFailure()) return;
    const auto wallStart = std::chrono::steady_clock::now();
    const int frameStart = engine::Time::frameCount();
    const std::shared_ptr<FreeKicksGameModeData> match =
        test_support::StartMatchFromMenu(GameModeType::Tournament, std::nullopt);
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(RunUntil([&] { return InGameScene() && GameUi() && GameUi()->topBar->isShowing; }, 2400));
    if (row.leave) {
        GameUi()->ShowPanel(UIPanel::PauseMenu);
        Settled(10);
        auto* pause = dynamic_cast<PauseGameUIPanel*>(GameUi()->GetPanel(UIPanel::PauseMenu));
        ASSERT_NE(pause, nullptr);
        // Leaving is allowed here, whereas the intro match keeps this button switched off.
        EXPECT_TRUE(pause->leaveGameButton->interactable()) << "a tournament match can be left";
        pause->LeaveGame();
    }
    // Tournament matches end on a panel of their own, not on the one the league tests read.
    auto* end = dynamic_cast<TournamentEndGameUIPanel*>(GameUi()->GetPanel(UIPanel::TournamentEndGame));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(
        RunUntil([&] { return end->isShowing && ActiveInScene(end->continueButton.Get()); }, 60 * 60 * 20));
    // The panel can be showing before the result has been sent, so the request is waited for
    // before anything from the server is compared.
    ASSERT_TRUE(RunUntil([&] { return Posts("/server/end-tournament-match") > 0; }, 600));
    Settled(30);

    // The course: a forfeit, or a played match won.
    EXPECT_EQ(match->IsForfeit(), row.leave);
    // Asked only of the played match; the row that leaves has no result on the pitch to judge.
    if (!row.leave) {
        ASSERT_TRUE(EndGameScreenPanel::IsLocalVictory(*match)) << "seed 6 wins";
    }
    // Read from the server's stored data and not from the reply, so the number on the screen is
    // compared with what was really recorded.
    const std::optional<std::int64_t> points = StandinLastMatchPoints();
    ASSERT_TRUE(points.has_value()) << "the stand-in scored the match";
    if (row.leave) {
        EXPECT_EQ(*points, 5) << "a forfeit scores the least";
    }
    EXPECT_EQ(Text(end->finalScoreText), std::to_string(*points));
    EXPECT_EQ(end->endGameMatchResult->forfeitContainer->activeSelf(), row.leave);
    // Both rows report through this one request, so a forfeit is not told apart by its path as it
    // is in the league.
    EXPECT_EQ(Posts("/server/end-tournament-match"), 1);
    EXPECT_TRUE(AllSimplePopups().empty()) << "the stand-in refused nothing";

    end->BackToMainMenu();
    // Read straight after the tap, before any frame has run, since the menu may use the target up
    // once it has loaded.
    const Intent* intent = SceneTransitionManager::instance()->TargetIntent();
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(intent->Action, "open");
    EXPECT_EQ(intent->Target, "tournament");
    const engine::Ref<TournamentEndGameUIPanel> endRef(end);
    ASSERT_TRUE(RunUntil([&] { return !endRef && Menu() && !Menu()->IsShowingStartingPanels(); }, 1200));
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    std::printf("[whole match] tournament %s: %d frames, %lld ms wall, score %d-%d\n", row.name.c_str(),
                engine::Time::frameCount() - frameStart, static_cast<long long>(wall.count()),
                match->LocalPlayerScore(), match->OpponentScore());
}

INSTANTIATE_TEST_SUITE_P(Ends, TournamentWholeMatch,
                         ::testing::Values(TournamentRow{"won", false}, TournamentRow{"forfeit", true}),
                         [](const auto& info) { return info.param.name; });

// ---- A new player's intro match ----

class IntroWholeMatch : public WholeMatch {
public:
    // Google Test runs SetUp after the constructor, so the choice of a new player is already made
    // when the base class prepares its world.
    IntroWholeMatch() { returningPlayers = false; }
};

// The first launch plays the intro (its coach tapped through by the scripted player), whose end screen's
// continue brings the menu; the stand-in has the intro played, the device the gameplay tutorial finished.
TEST_F(IntroWholeMatch, TheFirstLaunchPlaysTheIntroToTheEndScreenAndTheMenu) {
    // Prepare is not used because it goes to the home screen first, while a new player's launch
    // leads straight into the match. The seed and the player therefore have to be in place before
    // Launch.
    MatchRandom::SetSeedSource(std::make_shared<engine::RandomSource>(2u));
    engine::GameObject* go = engine::GameObject::Create("ScriptedPlayer");
    go->SetActive(false);
    auto* script = go->AddComponent<ScriptedPlayer>();
    script->seed = 2;
    // The scripted player presses continue on the end screen himself, so this test does not call
    // BackToMainMenu.
    script->pressContinueAtEnd = true;
    go->SetActive(true);
    engine::DontDestroyOnLoad(go);
    scripted = engine::Ref<ScriptedPlayer>(script);
    const auto wallStart = std::chrono::steady_clock::now();
    const int frameStart = engine::Time::frameCount();
    Launch();
    ASSERT_TRUE(RunUntil(
        [] { return Initialiser::instance() != nullptr && Initialiser::instance()->IsInitialzed(); }, 6000));
    // Nobody handed this test a match, so it takes the running one from the initialiser. The
    // shared pointer keeps the scores readable after the scene has gone.
    auto intro = std::dynamic_pointer_cast<FreeKicksGameModeData>(Initialiser::instance()->gameModeData);
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->GameMode(), GameModeType::IntroMatch);
    auto* pause =
        GameUi() ? dynamic_cast<PauseGameUIPanel*>(GameUi()->GetPanel(UIPanel::PauseMenu)) : nullptr;
    ASSERT_NE(pause, nullptr);
    // Opens the pause menu to see that the leave button is off, then closes it again, or the match
    // would stand still for the rest of the test.
    GameUi()->ShowPanel(UIPanel::PauseMenu);
    Settled(10);
    EXPECT_FALSE(pause->leaveGameButton->interactable()) << "the intro cannot be left";
    pause->OnCloseButtonClick();
    Settled(10);

    // Remembered once seen, because the player taps the end screen away and it no longer exists
    // when the menu is reached.
    bool endScreenShown = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (GameUi() && GameUi()->endGamePanel && GameUi()->endGamePanel->isShowing)
                endScreenShown = true;
            return endScreenShown && AtMenu() && Menu() && !Menu()->IsShowingStartingPanels();
        },
        60 * 60 * 20));
    const auto wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - wallStart);
    std::printf("[whole match] intro: %d frames, %lld ms wall, score %d-%d\n",
                engine::Time::frameCount() - frameStart, static_cast<long long>(wall.count()),
                intro->LocalPlayerScore(), intro->OpponentScore());
    EXPECT_TRUE(intro->IsGameFinished());
    EXPECT_FALSE(intro->IsForfeit());
    // A lower limit, since the match may go on after the coach's last step and bring more goals.
    EXPECT_GE(intro->LocalPlayerScore(), 3) << "the coach's three goals";
    EXPECT_EQ(intro->OpponentScore(), 0) << "the coach's three saves";
    // The player outlives the scenes, so his count can still be read here. Exactly one tap must
    // have been enough.
    EXPECT_TRUE(scripted && scripted->continuesTapped == 1);
    EXPECT_EQ(Posts("/game/match-finished"), 1);
    EXPECT_TRUE(StandinPlayer().game().ftueProfile.introMatchPlayed) << "the stand-in has the intro played";
    // The default of -1 tells a setting that was never written from one that was written with
    // another value.
    EXPECT_EQ(engine::Preferences::GetInt("ftue_gameplay_finished", -1), 1);
    EXPECT_FALSE(Loaded("Game"));
}

}  // namespace
}  // namespace whole_match_test
