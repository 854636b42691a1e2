/*
 * Plays headless matches through the game scene and checks the screens around them: the league and
 * tournament end screens, the pause menu, the cheat panel and the pre-match loading screen.
 * Screens owns the match and installs a ScreenLinks, whose fields stand for the hub's answers; a
 * test changes those fields, steps frames and reads what the panels show. The links, the scene
 * registry, the global callbacks and the menu counter are shared by the whole process, so tests
 * compare counts with a value taken beforehand and unregister the callbacks they add. The last two
 * suites need no match and call static functions of the loading screen directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioLog.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/presentation/CharacterSelectionController.h"
#include "match/ui/EndGameUIPanel.h"
#include "match/ui/GameplayUIContainer.h"
#include "match/ui/InGameUIPanel.h"
#include "match/ui/LoadingMatchPlayerStatsItem.h"
#include "match/ui/LoadingMatchUIPanel.h"
#include "match/ui/MatchPanelOptions.h"
#include "match/ui/PauseGameCheatsUIPanel.h"
#include "match/ui/PauseGameUIPanel.h"
#include "match/ui/TournamentEndGameUIPanel.h"
#include "online/models/BagRecords.h"
#include "scenes/match/LoadingMatchTemplate.h"
#include "scenes/menus/home/CharacterStage.h"
#include "support/HeadlessMatch.h"
#include "support/SoundsOn.h"
#include "support/UiBuild.h"

using namespace test_support;

namespace {

using Models = HeadlessModels::GameModeType;
using Response = HeadlessModels::LeagueMatchFinishedResponse;

// The way back from an end screen has to load a scene of exactly this name, or MenuBuilds stays
// where it was and the waits for the menu run out.
constexpr const char* kMenu = "MainMenu";

// The menu scene as far as the end screens reach it: counted, empty.
int& MenuBuilds() {
    // Kept for the life of the process and not reset between tests, so only the difference from an
    // earlier reading means something.
    static int builds = 0;
    return builds;
}

void RegisterMenuStandIn() {
    // The static's initialiser runs once per process, so building a Screens for every test still
    // registers the scene a single time and one menu load adds one to the count.
    static const bool registered = [] {
        engine::SceneManager::RegisterScene(kMenu, [](engine::Scene) { ++MenuBuilds(); });
        return true;
    }();
    (void)registered;
}

// The hub's answers the screens read: this match's post, ended or not, with a reply or none.
class ScreenLinks : public RecordingMatchLinks {
public:
    std::optional<std::string> postedMatch;  // the match whose post has ended
    // Works together with postedMatch: setting this alone ends the post of no match but the one
    // named there.
    bool postEnded = false;
    // Null while postEnded is true stands for a post that failed, which the screens must tell
    // apart from one still on its way.
    std::shared_ptr<const Response> reply;
    int ftueFinished = 0;
    std::shared_ptr<const EndpointError> tournamentError;
    std::optional<std::int32_t> tournamentScore;
    // Written from both sides: the test moves the search forward, and the loading panel puts it
    // back through SetFindMatchStatus when it is done with it.
    FindMatchStatus findStatus = FindMatchStatus::NotStarted;

    // Answers for the match asked about. With "an-earlier-match" in postedMatch and another id
    // asked for, ended stays as LeaguePost sets it by default even though postEnded is true, and
    // no response is handed over. For the matching id the post counts as ended, with the reply or
    // with null.
    LeaguePost LeaguePostOf(const std::optional<std::string>& matchId) const override {
        LeaguePost post;
        post.ended = postEnded && postedMatch == matchId;
        if (post.ended) post.response = reply;
        return post;
    }
    void FtueMatchFinished() override { ++ftueFinished; }
    std::shared_ptr<const EndpointError> LastTournamentError() const override { return tournamentError; }
    FindMatchStatus GetFindMatchStatus() const override { return findStatus; }
    void SetFindMatchStatus(FindMatchStatus status) override { findStatus = status; }
    // Ignores the mode data and gives back the number the test chose, so a match on the screen
    // proves that the score came through the links and was not worked out from the match.
    std::optional<std::int32_t> TournamentFinalScore(const FreeKicksGameModeData&) const override {
        return tournamentScore;
    }
};

// Builds a reply with rewards that can be told apart. Currencies alternate in kind and grow in
// amount: for 3 they are 10 coins, 20 gems and 30 coins. Without a bag, bagBundleModel is left
// unset.
std::shared_ptr<Response> Reply(std::int64_t careerPoints, int currencies, bool bag) {
    auto reply = std::make_shared<Response>();
    reply->matchResult = std::make_shared<HeadlessModels::MatchResult>();
    reply->matchResult->careerPoints = careerPoints;
    for (int i = 0; i < currencies; ++i)
        reply->matchResult->winCurrencies.push_back({i % 2 ? "gems" : "coins", 10 * (i + 1)});
    if (bag) {
        reply->bagBundleModel = std::make_shared<HeadlessModels::BundleModel>();
        reply->bagBundleModel->details = std::make_shared<HeadlessModels::BundleDetails>();
        reply->bagBundleModel->details->icon = "bag_common";
    }
    return reply;
}

// A whole match through the real game scene, the screens opened as the HUD opens them.
class Screens {
public:
    // The game is declared first and so exists before this body runs. Loadout and total stats are
    // carried over from the match's own links, so the links installed here give the same answers
    // for them. Installing comes before any test calls Load, which lets the whole match run on
    // these links.
    explicit Screens(HeadlessMatchOptions options) : game(std::move(options)) {
        RegisterMenuStandIn();
        links->loadout = game.links().loadout;
        links->totalStats = game.links().totalStats;
        MatchMetaLinks::Install(links);
        auto table = std::make_shared<SoundsConfig>();
        // The two results get differently named clips, so the audio log can show which of them was
        // played.
        table->list = {SoundsOn::Entry(SoundType::UI_EndGame_Win, "end_win"),
                       SoundsOn::Entry(SoundType::UI_EndGame_Lose, "end_lose")};
        table->OnEnable();
        sounds.emplace(table);
    }

    // Null when no container exists or when the current one is of another type.
    GameplayUIContainer* Ui() { return dynamic_cast<GameplayUIContainer*>(BaseUIContainer::instance()); }
    template <class Panel>
    Panel* Screen(UIPanel id) {
        // Null covers three cases: no gameplay container, no panel under this id, or a panel of
        // another class than the one asked for.
        return Ui() ? dynamic_cast<Panel*>(Ui()->GetPanel(id)) : nullptr;
    }
    // Being active is not enough: an object still growing from scale 0 does not count until its x
    // scale passes 0.99. Waiting on this therefore also waits for a scale-in to finish.
    bool Shown(const engine::Ref<engine::GameObject>& object) {
        const engine::GameObject* go = object.Get();
        return go && go->activeInHierarchy() && go->transform()->localScale().x > 0.99f;
    }
    static std::string Text(const engine::Ref<engine::Label>& label) {
        // A missing label gives a text that differs from an empty one, so a failed comparison
        // shows which of the two happened.
        return label.Get() ? label.Get()->text() : "<none>";
    }
    bool ContinueShown(EndGameScreenPanel* panel) { return panel && Shown(panel->continueButton); }
    // The HUD opens the mode's end screen two game seconds after the end.
    template <class Panel>
    Panel* OpenedByTheHud(UIPanel id) {
        // Looks the panel up once and then runs the game until the panel reports that it is
        // showing. Nothing here opens it, so null can mean that it was not found or that the HUD
        // did not open it within the limit.
        Panel* panel = Screen<Panel>(id);
        if (panel == nullptr || !game.RunUntil([panel] { return panel->isShowing; }, 600)) return nullptr;
        return panel;
    }

    HeadlessMatch game;
    // Shared with MatchMetaLinks, so a change to a field here is what the panels read the next
    // time they ask.
    std::shared_ptr<ScreenLinks> links = std::make_shared<ScreenLinks>();
    std::optional<SoundsOn> sounds;
};

// The template name of the character standing on a versus side; empty when none stands there.
std::string VersusModel(bool left) {
    // A missing controller or root gives the same empty answer as a side without a character. The
    // root may hold other children, so the first one whose name contains "models/" is taken.
    const CharacterSelectionController* characters = CharacterSelectionController::instance();
    const engine::GameObject* root =
        characters ? (left ? characters->matchLeftCharacterRoot : characters->matchRightCharacterRoot).Get()
                   : nullptr;
    if (root == nullptr) return "";
    for (const engine::Transform* child : root->transform()->children())
        if (child->gameObject()->name().find("models/") != std::string::npos)
            return child->gameObject()->name();
    return "";
}

// ---- The league end screen after whole matches ----

enum class Course { LocalWinsEarly, LocalLoses, SuddenDeath, Any };

// One row of the league table: how the match is to be played, what its post brings, and what the
// screen must then show.
struct LeagueCase {
    std::string name;
    std::uint32_t seed;
    // If a change in the game makes a seed play out differently, the test stops at this check
    // instead of going on with a case that no longer covers what its name says.
    Course course;    // what the seed makes of the match, checked first
    float savePhase;  // of the scripted player's save taps
    bool playLocalTurns;
    std::string localCharacter;
    std::int64_t careerPoints;  // of the reply
    int currencies;             // in the reply (the screen has three slots)
    bool bag;
    bool postFails;          // the post ends without a reply
    std::string careerText;  // empty: hidden
    // The smaller of currencies and the three slots, or 0 when the post fails: 4 currencies fill 3
    // slots, 2 fill 2, and 2 with a failed post fill none.
    int slotsShown;
};

// GoogleTest finds this overload by the argument's type and prints the case name instead of the
// bytes of the struct.
void PrintTo(const LeagueCase& c, std::ostream* os) {
    *os << c.name;
}

class LeagueEndScreen : public ::testing::TestWithParam<LeagueCase> {};

// Runs in three stages. The match is played out and its course confirmed; the end screen opens and
// must show the result while holding back rewards and Continue; then the post of this match ends
// and the rewards, Continue and the way to the menu are checked.
TEST_P(LeagueEndScreen, ShowsTheResultThenTheRewardsOfThisMatchsPostThenContinue) {
    const LeagueCase& c = GetParam();
    HeadlessMatchOptions options;
    options.seed = c.seed;
    options.playLocalTurns = c.playLocalTurns;
    options.savePhase = c.savePhase;
    options.localCharacter = c.localCharacter;
    Screens screens(options);
    HeadlessMatch& game = screens.game;
    // Wall-clock time for the printed line only; no check depends on it.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(game.RunToEnd());
    const auto played = std::chrono::steady_clock::now() - started;
    std::cout << "[ match ] " << c.name << ": " << engine::Time::frameCount() << " frames, "
              << std::chrono::duration_cast<std::chrono::milliseconds>(played).count() << " ms, score "
              << game.match->LocalPlayerScore() << "-" << game.match->OpponentScore() << "\n";

    // The course first.
    const bool localWins = EndGameScreenPanel::IsLocalVictory(*game.match);
    // Read before the end screen is opened, while the match still stands as RunToEnd left it.
    const int rounds = game.match->CurrentRound();
    switch (c.course) {
        case Course::LocalWinsEarly:
            ASSERT_TRUE(localWins);
            ASSERT_LT(rounds, 5) << "decided before the fifth round";
            break;
        case Course::LocalLoses:
            ASSERT_FALSE(localWins);
            break;
        case Course::SuddenDeath:
            ASSERT_GT(game.match->ShootoutRoundCount(), 0) << "level after five rounds";
            break;
        case Course::Any:
            break;
    }

    // An earlier match's reply stands in the manager: never taken.
    screens.links->postedMatch = "an-earlier-match";
    // Stays true from here on. Later the change of postedMatch alone is what ends this match's
    // post.
    screens.links->postEnded = true;
    // Has points, three currencies and a bag, so taking it by mistake would show in the checks
    // below.
    screens.links->reply = Reply(99, 3, true);

    // Drops what the match itself logged, so the clip counts below cover the end screen alone.
    engine::AudioLog::Current().Clear();
    auto* panel = screens.OpenedByTheHud<EndGameUIPanel>(UIPanel::EndGame);
    ASSERT_NE(panel, nullptr);
    // Long enough for a wrong Continue or bag to appear before the checks that both are still
    // hidden.
    game.harness().StepFrames(240);
    EXPECT_EQ(Screens::Text(panel->youWinText), localWins ? "[ENDGAME_YOU_WIN]" : "[ENDGAME_YOU_LOSE]");
    EXPECT_EQ(Screens::Text(panel->endGameMatchResult->leftPlayerScore),
              std::to_string(game.match->LocalPlayerScore()));
    EXPECT_EQ(Screens::Text(panel->endGameMatchResult->rightPlayerScore),
              std::to_string(game.match->OpponentScore()));
    EXPECT_EQ(Screens::Text(panel->endGameMatchResult->leftPlayerName), "Local");
    EXPECT_TRUE(panel->leftPlayer->winBackground->activeSelf() == localWins);
    EXPECT_TRUE(panel->rightPlayer->winBackground->activeSelf() == !localWins);
    EXPECT_TRUE(panel->leftPlayer->modelRenderTexture->activeSelf()) << "the characters stand in front";
    // The opponent wears the alternative skin exactly when both play the same character.
    const bool sameCharacter = c.localCharacter == game.options().botCharacter;
    EXPECT_EQ(VersusModel(false).find("opponent_alt_skin") != std::string::npos, sameCharacter)
        << VersusModel(false);
    EXPECT_EQ(VersusModel(true).find("opponent_alt_skin"), std::string::npos) << VersusModel(true);
    EXPECT_EQ(engine::AudioLog::Current().CountClip(localWins ? "end_win" : "end_lose"), 1u);
    EXPECT_EQ(engine::AudioLog::Current().CountClip(localWins ? "end_lose" : "end_win"), 0u);
    EXPECT_EQ(screens.links->ftueFinished, 1);
    EXPECT_FALSE(screens.ContinueShown(panel)) << "the screen waits for this match's post";
    EXPECT_FALSE(panel->receivedBag->gameObject()->activeSelf());

    // This match's post ends.
    screens.links->postedMatch = game.match->ServerMatchId;
    // No frame runs between setting the id and the reply, so the panel cannot see the new id with
    // the old reply.
    screens.links->reply = c.postFails ? nullptr : Reply(c.careerPoints, c.currencies, c.bag);
    ASSERT_TRUE(game.RunUntil([&] { return screens.ContinueShown(panel); }, 600));
    EXPECT_EQ(panel->careerPointsContainer->activeSelf(), !c.careerText.empty());
    // The label's text is compared only when its container should be visible; for a hidden one the
    // text is of no interest.
    if (!c.careerText.empty()) {
        EXPECT_EQ(Screens::Text(panel->careerPointsText), c.careerText);
    }
    int slots = 0;
    for (const auto& slot : panel->extraCurrencyRewards) slots += slot->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(slots, c.slotsShown);
    // The failed-post case asks for a bag as well, and it must stay hidden because no reply
    // carries it.
    EXPECT_EQ(panel->receivedBag->gameObject()->activeSelf(), c.bag && !c.postFails);
    EXPECT_FALSE(panel->leaguePointsContainer->activeSelf()) << "league points stay hidden here";

    // Continue, pressed twice: one way to the menu, no intent.
    const int menusBefore = MenuBuilds();
    // Both presses come before any frame runs, so the second one arrives while the first is still
    // being carried out.
    panel->BackToMainMenu();
    panel->BackToMainMenu();
    ASSERT_TRUE(game.RunUntil([&] { return MenuBuilds() > menusBefore; }, 600));
    // Gives a second menu load time to show up; checking at the first build would miss it.
    game.harness().StepFrames(30);
    EXPECT_EQ(MenuBuilds(), menusBefore + 1);
    EXPECT_EQ(SceneTransitionManager::instance()->TargetIntent(), nullptr);
}

// The four rows cover different branches: rewards that all fit, a negative change of points, 0
// points with more currencies than slots, and a failed post. In the last row the points,
// currencies and bag are set on purpose although nothing may show. The names become parts of test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Matches, LeagueEndScreen,
    ::testing::Values(LeagueCase{"win_early_end_with_rewards", 18, Course::LocalWinsEarly, 0.1f, true,
                                 "Fox_Hybrid", 15, 2, true, false, "+15", 2},
                      LeagueCase{"loss_by_time_outs", 5, Course::LocalLoses, 0.6f, false, "Fox_Hybrid", -12,
                                 0, false, false, "-12", 0},
                      LeagueCase{"sudden_death_more_currencies_than_slots", 3, Course::SuddenDeath, 0.1f,
                                 true, "Fox_Hybrid", 0, 4, false, false, "", 3},
                      LeagueCase{"same_character_failed_post", 11, Course::Any, 0.6f, true, "Female_Human",
                                 20, 2, true, true, "", 0}),
    [](const auto& info) { return info.param.name; });

// ---- The tournament end screen ----

struct TournamentCase {
    std::string name;
    bool forfeit;
    // Handed to the links and expected back as text. The forfeit case has one too, since the
    // screen shows a score after a forfeit as well.
    std::int32_t finalScore;
};

class TournamentEndScreen : public ::testing::TestWithParam<TournamentCase> {};

// Both ways of ending lead to the same panel: a match played out and one left halfway. The shared
// checks cover score, containers and intent, and the forfeit case adds the result for the local
// side.
TEST_P(TournamentEndScreen, ShowsTheGivenScoreAndLeavesTheTournamentIntent) {
    const TournamentCase& c = GetParam();
    HeadlessMatchOptions options;
    options.seed = 21;
    options.mode = Models::Tournament;
    Screens screens(options);
    screens.links->tournamentScore = c.finalScore;
    HeadlessMatch& game = screens.game;
    ASSERT_TRUE(game.Load());
    if (c.forfeit) {
        // Left once the match is on: the HUD is up.
        ASSERT_TRUE(game.RunUntil([&] { return screens.Ui()->topBar->isShowing; }, 1200));
        game.harness().StepFrames(30);
        Initialiser::instance()->ForfeitMatch();
        ASSERT_EQ(game.gameFinished, 1);
        EXPECT_EQ(screens.links->tournamentForfeits, 1);
    } else {
        ASSERT_TRUE(game.RunToEnd());
    }

    auto* panel = screens.OpenedByTheHud<TournamentEndGameUIPanel>(UIPanel::TournamentEndGame);
    ASSERT_NE(panel, nullptr);
    // No league post is set up in this test, so Continue has to appear without one.
    ASSERT_TRUE(game.RunUntil([&] { return screens.ContinueShown(panel); }, 600));
    EXPECT_EQ(Screens::Text(panel->finalScoreText), std::to_string(c.finalScore));
    EXPECT_EQ(panel->endGameMatchResult->forfeitContainer->activeSelf(), c.forfeit);
    EXPECT_EQ(panel->endGameMatchResult->defaultContainer->activeSelf(), !c.forfeit);
    if (c.forfeit) {
        EXPECT_FALSE(panel->isLocalPlayerVictory) << "a forfeit counts for the opponent";
        EXPECT_TRUE(panel->leftPlayer->loseBackground->activeSelf());
    }

    const int menusBefore = MenuBuilds();
    panel->BackToMainMenu();
    // Read before another frame runs, so BackToMainMenu must have set the intent by the time it
    // returns. The league screen, by contrast, leaves none.
    const Intent* intent = SceneTransitionManager::instance()->TargetIntent();
    ASSERT_NE(intent, nullptr);
    EXPECT_EQ(intent->Action, "open");
    EXPECT_EQ(intent->Target, "tournament");
    ASSERT_TRUE(game.RunUntil([&] { return MenuBuilds() > menusBefore; }, 600));
}

INSTANTIATE_TEST_SUITE_P(Matches, TournamentEndScreen,
                         ::testing::Values(TournamentCase{"played", false, 1375},
                                           TournamentCase{"forfeit", true, 5}),
                         [](const auto& info) { return info.param.name; });

// ---- The pause menu ----

TEST(PauseMenu, StopsTheClockKeepsItStoppedAfterTheBackgroundAndResumes) {
    Screens screens({});
    HeadlessMatch& game = screens.game;
    ASSERT_TRUE(game.Load());
    game.harness().StepFrames(60);
    int paused = 0, resumed = 0;
    // The counter's address serves as the key. The delegates outlive the test while the lambda
    // refers to a local, so the same key is used at the end to take the callback off again; the
    // empty body given there is only a filler.
    GlobalCallbacks::OnGamePaused.Register(EmptyVoidDelegate::Callback::Keyed(&paused, [&] { ++paused; }));
    GlobalCallbacks::OnGameResumed.Register(EmptyVoidDelegate::Callback::Keyed(&resumed, [&] { ++resumed; }));

    screens.Ui()->ShowPanel(UIPanel::PauseMenu);
    auto* panel = screens.Screen<PauseGameUIPanel>(UIPanel::PauseMenu);
    ASSERT_NE(panel, nullptr);
    // Checked without stepping a frame: opening the panel has to stop the clock and raise the
    // paused event at once.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(panel->leaveGameButton->interactable()) << "a league match can be left";
    const double frozen = engine::Time::timeAsDouble();
    game.harness().StepFrames(30);
    // Imitates the app going to the background and coming back. Code that set the time scale to 1
    // on return would start the match behind the open menu.
    engine::Device::RaisePause(true);
    game.harness().StepFrames(5);
    engine::Device::RaisePause(false);
    game.harness().StepFrames(5);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "back from the background, still paused";
    // An exact comparison of doubles is right here, since a stopped clock must add nothing at all.
    EXPECT_EQ(engine::Time::timeAsDouble(), frozen) << "no game time passes behind the menu";

    panel->OnCloseButtonClick();
    game.harness().StepFrames(60);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(resumed, 1);
    EXPECT_GT(engine::Time::timeAsDouble(), frozen);
    GlobalCallbacks::OnGamePaused.Unregister(EmptyVoidDelegate::Callback::Keyed(&paused, [] {}));
    GlobalCallbacks::OnGameResumed.Unregister(EmptyVoidDelegate::Callback::Keyed(&resumed, [] {}));
}

TEST(PauseMenu, LeavingForfeitsOnceWithoutResumingAndTheEndScreenShowsTheForfeit) {
    Screens screens({});
    HeadlessMatch& game = screens.game;
    ASSERT_TRUE(game.Load());
    game.harness().StepFrames(60);
    int resumed = 0, leaving = 0;
    // Registered before the menu opens, so a resume raised at any moment of leaving would be
    // counted.
    GlobalCallbacks::OnGameResumed.Register(EmptyVoidDelegate::Callback::Keyed(&resumed, [&] { ++resumed; }));
    GlobalCallbacks::OnLeavingGame.Register(EmptyVoidDelegate::Callback::Keyed(&leaving, [&] { ++leaving; }));

    screens.Ui()->ShowPanel(UIPanel::PauseMenu);
    auto* panel = screens.Screen<PauseGameUIPanel>(UIPanel::PauseMenu);
    ASSERT_NE(panel, nullptr);
    panel->LeaveGame();
    // A second press before the first has played out must not report another forfeit or raise the
    // leaving event again.
    panel->LeaveGame();
    game.harness().StepFrames(60);
    EXPECT_EQ(leaving, 1);
    EXPECT_EQ(resumed, 0);
    // The clock runs again although no resume was announced, so the time scale must be restored on
    // the leaving path too.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(screens.links->forfeitReports.size(), 1u);
    EXPECT_EQ(game.gameFinished, 1);
    EXPECT_TRUE(game.match->IsForfeit());
    // The end screen's reboot would forfeit again: the finished match stands.
    Initialiser::instance()->ForfeitMatch();
    EXPECT_EQ(screens.links->forfeitReports.size(), 1u);

    screens.links->postedMatch = game.match->ServerMatchId;
    // The reply is left null, so the end screen must offer Continue after a post that brought
    // nothing.
    screens.links->postEnded = true;
    auto* end = screens.OpenedByTheHud<EndGameUIPanel>(UIPanel::EndGame);
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return screens.ContinueShown(end); }, 600));
    EXPECT_TRUE(end->endGameMatchResult->forfeitContainer->activeSelf());
    EXPECT_EQ(Screens::Text(end->youWinText), "[ENDGAME_YOU_LOSE]");
    GlobalCallbacks::OnGameResumed.Unregister(EmptyVoidDelegate::Callback::Keyed(&resumed, [] {}));
    GlobalCallbacks::OnLeavingGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&leaving, [] {}));
}

// The counterpart to the league match above, whose leave button can be pressed: the same menu,
// with only the mode changed.
TEST(PauseMenu, TheIntroMatchCannotBeLeft) {
    HeadlessMatchOptions options;
    options.mode = Models::IntroMatch;
    Screens screens(options);
    ASSERT_TRUE(screens.game.Load());
    screens.Ui()->ShowPanel(UIPanel::PauseMenu);
    auto* panel = screens.Screen<PauseGameUIPanel>(UIPanel::PauseMenu);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->leaveGameButton->interactable());
}

// ---- The scripted player goes on through the end screen ----

TEST(ScriptedContinue, TapsTheEndScreensContinueButtonOnceItShows) {
    Screens screens({});
    HeadlessMatch& game = screens.game;
    ASSERT_TRUE(game.Load());
    game.scripted->pressContinueAtEnd = true;
    ASSERT_TRUE(game.RunToEnd());
    // Set only after the match has ended. Continue waits for this post, so the scripted player has
    // nothing to tap before it.
    screens.links->postedMatch = game.match->ServerMatchId;
    screens.links->postEnded = true;
    const int menusBefore = MenuBuilds();
    int taps = 0;  // read while the player lives: the menu takes the game scene with it
    ASSERT_TRUE(game.RunUntil(
        [&] {
            // The reference gives null once the player is destroyed; taps then keeps the last
            // count that was read.
            if (const ScriptedPlayer* player = game.scripted.Get()) taps = player->continuesTapped;
            return MenuBuilds() > menusBefore;
        },
        1200));
    game.harness().StepFrames(30);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(MenuBuilds(), menusBefore + 1);
}

// ---- The developer cheat panel ----

engine::Slider* StatSlider(engine::GameObject* parent, const char* name) {
    auto* slider = engine::GameObject::Create(name, parent->transform())->AddComponent<engine::Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(100.0f);
    return slider;
}

TEST(CheatPanel, StatSlidersSetTheMatchPlayersStatsAndTheRestartRebootsSoftly) {
    Screens screens({});
    HeadlessMatch& game = screens.game;
    ASSERT_TRUE(game.Load());
    PauseGameCheatsUIPanel* panel = nullptr;
    engine::Slider* power = nullptr;
    engine::Slider* curvature = nullptr;
    {
        // The panel, its block and the sliders are joined up by hand inside this scope. Init is
        // called after it closes and finds the references already set.
        BuildScope scope;
        engine::GameObject* root = engine::GameObject::Create("Cheats");
        engine::GameObject* block = engine::GameObject::Create("Local", root->transform());
        auto* sliders = block->AddComponent<PauseGameCheatsStatsSliders>();
        power = StatSlider(block, "Power");
        curvature = StatSlider(block, "Curvature");
        sliders->powerSlider = power;
        sliders->curvatureSlider = curvature;
        panel = root->AddComponent<PauseGameCheatsUIPanel>();
        panel->localPlayerStats = sliders;
    }
    panel->Init(nullptr);
    // Points at the player data the match itself uses, so the checks after moving the sliders
    // prove that the match was changed and not a copy.
    const std::shared_ptr<PlayerData> local = game.match->LocalPlayer();
    EXPECT_EQ(power->value(), static_cast<float>(local->Power()))
        << "the sliders start at the player's stats";
    power->SetValue(93.0f);
    curvature->SetValue(12.0f);
    EXPECT_EQ(local->Power(), 93);
    EXPECT_EQ(local->Curvature(), 12);

    int reboots = 0;
    GlobalCallbacks::OnRebootGame.Register(EmptyVoidDelegate::Callback::Keyed(&reboots, [&] { ++reboots; }));
    // The restart is judged by the event it raises; that single call is all this test asks of it.
    panel->RestartApp();
    EXPECT_EQ(reboots, 1);
    GlobalCallbacks::OnRebootGame.Unregister(EmptyVoidDelegate::Callback::Keyed(&reboots, [] {}));
}

// ---- Pre-match loading screen ----

// The versus screen in a stand-in menu scene: the match being found, the hub's status driven by the test.
class LoadingScreen {
public:
    // The match is built but not loaded: it only provides the data for the panel, and the Game
    // scene is left for the panel to bring in. The panel stays null if the template holds no panel
    // of the right class, which the first loading test checks.
    explicit LoadingScreen(HeadlessMatchOptions options = {}) : screens(std::move(options)) {
        scenes::BuildCharacterStage(false);
        scenes::RegisterLoadingMatchTemplate();
        panel = dynamic_cast<LoadingMatchUIPanel*>(
            engine::Templates::Instantiate(scenes::kLoadingMatchTemplate)->GetComponent<BaseUIPanel>());
        GlobalCallbacks::OnEnterMainMenu.Register(
            EmptyVoidDelegate::Callback::Keyed(this, [this] { ++enteredMenu; }));
    }
    ~LoadingScreen() {
        // The registered callback captures this, so it has to go before the object does.
        GlobalCallbacks::OnEnterMainMenu.Unregister(EmptyVoidDelegate::Callback::Keyed(this, [] {}));
    }

    void Open() {
        // The panel takes its match from these options; without gameModeData it would have no
        // players to show.
        auto options = std::make_shared<LoadingMatchMenuOptions>();
        options->gameModeData = screens.game.match;
        panel->container->SetActive(true);  // as the container shows it
        panel->Init(options);
    }
    engine::testing::Harness& harness() { return screens.game.harness(); }
    ScreenLinks& links() { return *screens.links; }

    Screens screens;
    LoadingMatchUIPanel* panel = nullptr;
    int enteredMenu = 0;
};

// Walks through the search in order: not started, started, completed, and back to not started by
// the panel's own doing. Each step checks what must already show and what must not yet.
TEST(LoadingMatch, ShowsThePlayerThenTheOpponentAndActivatesTheGameSceneAfterTheVersus) {
    LoadingScreen screen;
    LoadingMatchUIPanel* panel = screen.panel;
    ASSERT_NE(panel, nullptr);
    screen.Open();
    screen.harness().StepFrames(10);
    EXPECT_FALSE(panel->playerStats->playerName->gameObject()->activeSelf()) << "nothing before the search";

    screen.links().findStatus = MatchMetaLinks::FindMatchStatus::Started;
    screen.harness().StepFrames(30);
    EXPECT_TRUE(engine::Tweens::IsTweening(panel->spinner->transform())) << "the spinner turns";
    EXPECT_EQ(Screens::Text(panel->playerStats->playerName), "Local");
    EXPECT_TRUE(panel->questionMark->gameObject()->activeSelf()) << "the opponent is still a question";
    EXPECT_FALSE(panel->playerStats->opponentName->gameObject()->activeSelf());

    // Begun before the search completes, so the arena can be loading while the versus is still on
    // screen.
    SceneTransitionManager::instance()->LoadArenaInBackground(screen.screens.game.match, 0.0f);
    screen.links().findStatus = MatchMetaLinks::FindMatchStatus::Completed;
    ASSERT_TRUE(screen.harness().StepUntil(
        [&] { return Screens::Text(panel->loadingText) == "[LOADING_ARENA]"; }, 1200));
    // Text and opponent are checked again some frames later, so a message that only flashes up
    // would fail.
    screen.harness().StepFrames(30);
    EXPECT_EQ(Screens::Text(panel->loadingText), "[LOADING_ARENA]");
    EXPECT_EQ(Screens::Text(panel->playerStats->opponentName), "Robo");
    // The bot's stats 55, 60 and 40 all lie in the middle band.
    for (const auto& item : panel->playerStats->opponentStats) EXPECT_TRUE(item->step2Bg->activeSelf());

    // A look at the versus first: the search stays completed for three seconds more, then the match starts.
    screen.harness().StepFrames(150);
    EXPECT_EQ(screen.links().findStatus, MatchMetaLinks::FindMatchStatus::Completed);
    ASSERT_TRUE(screen.harness().StepUntil(
        [&] { return screen.links().findStatus == MatchMetaLinks::FindMatchStatus::NotStarted; }, 600));
    ASSERT_TRUE(screen.harness().StepUntil(
        [] { return engine::SceneManager::GetSceneByName("Game").isLoaded(); }, 600));
}

// An arena load is already under way when the search fails. The panel must enter the menu once,
// not on every frame that follows, and that load must not have ended as loaded.
TEST(LoadingMatch, AFailedSearchGoesBackToTheMenuWithTheStatusReset) {
    LoadingScreen screen;
    screen.Open();
    SceneTransitionManager::instance()->LoadArenaInBackground(screen.screens.game.match, 0.0f);
    screen.links().findStatus = MatchMetaLinks::FindMatchStatus::Started;
    screen.harness().StepFrames(30);
    screen.links().findStatus = MatchMetaLinks::FindMatchStatus::Failed;
    screen.harness().StepFrames(30);
    EXPECT_EQ(screen.links().findStatus, MatchMetaLinks::FindMatchStatus::NotStarted);
    EXPECT_EQ(screen.enteredMenu, 1);
    EXPECT_NE(SceneTransitionManager::instance()->ArenaLoadingState(), ArenaLoadingState::Loaded);
    EXPECT_FALSE(screen.panel->playerStats->opponentName->gameObject()->activeSelf()) << "no opponent came";
}

struct ErrorCase {
    std::string name;
    int code;  // 0: no error held
    std::string message;
    std::string text;
};

class TournamentSearchError : public ::testing::TestWithParam<ErrorCase> {};

// GetTournamentErrorText is static and reads the error through the installed links, so neither a
// match nor a panel is built.
TEST_P(TournamentSearchError, NamesTheServersReason) {
    const ErrorCase& c = GetParam();
    auto links = std::make_shared<ScreenLinks>();
    if (c.code != 0) {
        auto error = std::make_shared<MatchMetaLinks::EndpointError>();
        error->code = static_cast<Online::Server::CustomResultCode>(c.code);
        error->message = c.message;
        links->tournamentError = error;
    }
    MatchMetaLinks::Install(links);
    EXPECT_EQ(LoadingMatchUIPanel::GetTournamentErrorText(), c.text);
    // The links are global; taking them out keeps this error from reaching a later test.
    MatchMetaLinks::Install(nullptr);
}

// The code decides the text: 7001 and 6003 have their own, 7003 falls to the general one without
// its message, and no error at all gives the unknown text.
INSTANTIATE_TEST_SUITE_P(Codes, TournamentSearchError,
                         ::testing::Values(ErrorCase{"none_held", 0, "", "[ERROR_UNKNOWN]"},
                                           ErrorCase{"out_of_round", 7001, "late", "[ERROR_OUT_OF_ROUND]"},
                                           ErrorCase{"alone", 6003, "alone", "[ERROR_ALONE]"},
                                           ErrorCase{"other", 7003, "Tournament <b>closed</b>",
                                                     "[ERROR_ENCOUNTERED]"}),
                         [](const auto& info) { return info.param.name; });

struct BandCase {
    std::string name;
    int value;
    int band;
    // The value is held between 0 and 100 and then laid over the range: 39 gives 0.3 + 0.39 * 0.7
    // = 0.573, 120 gives the full 1, and -5 the shortest 0.3.
    float extent;  // of a bar from 0.3 to 1
};

class StatBar : public ::testing::TestWithParam<BandCase> {};

TEST_P(StatBar, BandAndLength) {
    const BandCase& c = GetParam();
    EXPECT_EQ(LoadingMatchPlayerStatsItem::Band(c.value), c.band);
    // Compares with a small tolerance, since sums such as 0.3 + 0.7 * 0.39 are not exact in float.
    EXPECT_FLOAT_EQ(LoadingMatchPlayerStatsItem::BarExtent(c.value, {0.3f, 1.0f}), c.extent);
}

// 39 and 40, and 69 and 70, lie on either side of the band limits, so a limit off by one fails.
// The outer two show that values beyond the range stay in the first or last band.
INSTANTIATE_TEST_SUITE_P(
    Values, StatBar,
    ::testing::Values(BandCase{"zero", 0, 1, 0.3f}, BandCase{"thirty_nine", 39, 1, 0.573f},
                      BandCase{"forty", 40, 2, 0.58f}, BandCase{"sixty_nine", 69, 2, 0.783f},
                      BandCase{"seventy", 70, 3, 0.79f}, BandCase{"above_hundred", 120, 3, 1.0f},
                      BandCase{"negative", -5, 1, 0.3f}),
    [](const auto& info) { return info.param.name; });

}  // namespace
