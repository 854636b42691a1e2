#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/text/DateTime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "frame/boot/SceneTransitionManager.h"
#include "frame/boot/SceneTransitionOwnershipHandler.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/spine/GlobalCallbacks.h"
#include "match/ui/MatchPanelOptions.h"
#include "menus/bars/NotificationDotsManager.h"
#include "menus/events/EventMenu.h"
#include "menus/inbox/InboxHolder.h"
#include "menus/inbox/InboxItemUI.h"
#include "menus/inbox/InboxMenu2UIPanel.h"
#include "menus/tournaments/TournamentMenu.h"
#include "menus/tournaments/TournamentNotification.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/DailyChallengesManager.h"
#include "meta/progress/FTUEManager.h"
#include "scenes/menus/events/EventMenuTemplates.h"
#include "standin/PlayerData.h"
#include "standin/Server.h"
#include "support/EconomyTestSupport.h"
#include "support/MenuTestSupport.h"

namespace competition_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using engine::TimeSpan;
using Online::Server::Models::FtueStep;
using State = TournamentManager::EventState;

// The stand-in's weekly cup starts on this Monday: its first round opens three minutes on.
const DateTime kMonday(2030, 4, 29, 0, 0, 0, DateTimeKind::Utc);

// Two times matter most below: 1:00 is 57 minutes into the open round, while 0:02 is one minute
// before it opens although the cup itself has begun.
DateTime MondayAt(int hours, int minutes) {
    return kMonday + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes);
}

class EventsE2E : public menu_test::MenuE2E {
public:
    void TearDown() override {
        // The wall clock is global, so it is reset here; otherwise a clock set by one test would
        // carry over into the next.
        engine::WallClock::Set(nullptr);
        MenuE2E::TearDown();
    }

    // The player at `at` with this best career rating, at the bare home screen, with the shipped events
    // screen in the container (the test menu holds a plain screen there).
    void Boot(DateTime at, std::int64_t best, bool noCup = false) {
        // The clock, the calendar and the player are all set before the home screen is reached,
        // because the game reads them on its way there.
        DriveClock(at);
        if (noCup) server->state().SetDocument("tournamentCalendar", nlohmann::json::array());
        EditFixture([best](nlohmann::json& gp) {
            gp["ap"]["cp"] = best;
            gp["ap"]["mcp"] = best;
        });
        ReachHome();
        ASSERT_NE(Events(), nullptr);
        Menu()->eventMenu = engine::Ref<BaseUIPanel>(Events());
        // The home screen can stand before these managers have loaded. The rows are built from
        // their data, so a list opened earlier could be incomplete.
        ASSERT_TRUE(RunUntil([] {
            const BattlePassAssetManager* passes = BattlePassAssetManager::instance();
            const DailyChallengesManager* daily = DailyChallengesManager::instance();
            return Tournaments() && Tournaments()->IsLoaded() && passes && passes->assetsLoaded && daily &&
                   daily->IsLoaded;
        }));
    }

    void OpenEvents(std::shared_ptr<EventMenuOptions> options = nullptr) {
        Menu()->ShowPanel(UIPanel::EventMenu, options);
        // The panel counts as open before its list exists; the registration for callbacks is the
        // sign that the list has been built.
        ASSERT_TRUE(RunUntil([] { return Events()->registeredForCallbacks; }));
        Settled(5);
    }

    void OpenTournament() {
        OpenEvents();
        Events()->tournamentButton->OnClick();
        // Needs a cup in the calendar: without one the sub-menu gets no tournament and this wait
        // fails.
        ASSERT_TRUE(RunUntil([] { return Tournament()->tournament.has_value(); }));
        Settled(5);
    }

    // Found by path at each call, so no pointer outlives the screen; null when the object or its
    // component is absent.
    static EventMenu* Events() {
        GameObject* go = Find("Panels/EventMenu");
        return go ? go->GetComponent<EventMenu>() : nullptr;
    }
    static TournamentMenu* Tournament() {
        // Gives null for an empty reference or another kind of sub-menu. The events screen itself
        // must exist, as it is dereferenced first.
        return dynamic_cast<TournamentMenu*>(Events()->tournamentSubMenu.Get());
    }
    static TournamentManager* Tournaments() { return Host() ? Host()->TournamentManager() : nullptr; }

    std::size_t Hits(const std::string& path) const {
        std::size_t count = 0;
        for (const standin::LoggedRequest& request : server->Requests())
            count += request.path == "/api/v1" + path;
        return count;
    }
    // An empty reference counts as hidden. This reads the object's own switch, so an inactive
    // parent does not make it false.
    static bool Shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeSelf(); }
    static std::string Text(const engine::Ref<engine::Label>& label) { return label ? label->text() : ""; }
    // A countdown of the text id: its words, the time in place of its placeholder.
    static bool StartsWith(const std::string& text, const std::string& id) {
        // With a sheet text of "Ends in {0}" the words are "Ends in ": "Ends in 2h" passes, the
        // bare words fail for having no time, and the unfilled text fails for its brace. A sheet
        // text that begins with the placeholder leaves no words and never passes.
        const std::string sheet = LocalizationManager::Text(id);
        const std::string words = sheet.substr(0, sheet.find("{0}"));
        return !words.empty() && text.rfind(words, 0) == 0 && text.size() > words.size() &&
               text.find('{') == std::string::npos;
    }
};

// Every table's row prints as its name.
template <class Case>
requires requires(const Case& c) {
    c.name;
}
// GoogleTest picks this up by argument type; the constraint keeps it to types that have a name
// member.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// ---- The events list ----

struct ListCase {
    std::string name;
    DateTime at;
    // The table uses 19, 40 and 60: below the limit of the events, past it with the daily
    // challenges still locked, and past both.
    std::int64_t best;
    bool noCup;
    bool placeholder;       // the locked battle-pass row
    std::size_t passRows;   // the fixture has one running pass
    bool tournamentActive;  // active look (else inactive)
    bool tournamentLocked;
    std::string timerId;      // the countdown shown on the look's label; empty: a fixed text
    std::string fixedTextId;  // that fixed text, on the inactive label
    // The heading of the upcoming section shows when the tournament or the daily challenges row
    // has to sit under it, as with daily challenges locked at 40 or with no cup at 60.
    bool upcomingShown;
    bool dailyLocked;
    // A single-challenge row of each fixture challenge (accuracy, curve, power): 'r' running (its countdown),
    // 'c' closed (the challenge type's "open" text).
    std::string challenges;
};

class EventsListTest : public EventsE2E, public ::testing::WithParamInterface<ListCase> {};

TEST_P(EventsListTest, RowsLooksAndSectionsFollowRatingAndCalendar) {
    const ListCase& c = GetParam();
    Boot(c.at, c.best, c.noCup);
    OpenEvents();
    EventMenu* events = Events();
    EXPECT_EQ(events->battleButtonPlaceholder.Get() != nullptr, c.placeholder);
    if (c.placeholder) {
        auto* row = events->battleButtonPlaceholder->GetComponent<EventSubMenuButton>();
        ASSERT_NE(row, nullptr);
        // The locked row names the rating it opens at; the case that gets this row has 19, one
        // short of it.
        EXPECT_NE(Text(row->subtitle).find("20"), std::string::npos) << Text(row->subtitle);
    }
    EXPECT_EQ(events->battleButtons.size(), c.passRows);

    EventSubMenuButton* tournament = events->tournamentButton.Get();
    EXPECT_EQ(Shown(tournament->active), c.tournamentActive);
    EXPECT_EQ(Shown(tournament->inactive), !c.tournamentActive);
    EXPECT_EQ(Shown(tournament->lockedContainer), c.tournamentLocked);
    // Each look has its own countdown label, so the text is read from the look that is shown.
    const auto& timer = c.tournamentActive ? tournament->activeTimerText : tournament->inactiveTimerText;
    if (!c.timerId.empty()) {
        EXPECT_TRUE(StartsWith(Text(timer), c.timerId)) << Text(timer);
        ASSERT_NE(Tournaments()->CurrentTournament(), nullptr);
        // The cup's name comes from data while the label reads markup, so the row shows it escaped
        // and the expected text has to be escaped too.
        EXPECT_EQ(Text(tournament->eventName),
                  engine::RichText::Escape(Tournaments()->CurrentTournament()->name));
    } else {
        EXPECT_EQ(Text(timer), LocalizationManager::Text(c.fixedTextId));
        EXPECT_EQ(Text(tournament->eventName), LocalizationManager::Text("BUTTON_TOURNAMENTS"));
    }
    EXPECT_EQ(Shown(events->listSeparatorUpcoming), c.upcomingShown);
    // The heading of the active section leads the list in each case, whatever rows follow it.
    EXPECT_EQ(events->listSeparatorActive->transform()->GetSiblingIndex(), 0);

    EventSubMenuButton* daily = events->dailyChallengesButton.Get();
    // These three follow one condition: a locked row shows its lock and a subtitle, an unlocked
    // one the notification container and no subtitle.
    EXPECT_EQ(Shown(daily->lockedContainer), c.dailyLocked);
    EXPECT_EQ(Shown(daily->notificationContainer), !c.dailyLocked);
    EXPECT_EQ(Text(daily->subtitle).empty(), !c.dailyLocked);

    // Single-challenge rows share the row frame; the daily challenges list makes them from it.
    const auto singleRow = [](const std::string& id) {
        // Made without a parent, so no panel cleans the row up; the caller destroys it after its
        // checks.
        GameObject* go = engine::Templates::Instantiate(
            std::string(scenes::kEventPassRowPrefix) + "Group_BattlePass_Goals", nullptr);
        auto* row = go ? go->GetComponent<EventSubMenuButton>() : nullptr;
        if (row) row->Init(nullptr, EventTourBattleType::DailyChallengeSingle, id);
        return row;
    };
    const char* ids[] = {"DC_Accuracy", "DC_Curve", "DC_Power"};
    const char* openTexts[] = {"STRING_OPEN_ACCURACY", "STRING_OPEN_CURVE", "STRING_OPEN_POWER"};
    // Asserted because the loop below indexes the text with 0 to 2.
    ASSERT_EQ(c.challenges.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(ids[i]);
        EventSubMenuButton* row = singleRow(ids[i]);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->ChallengeId, std::optional<std::string>(ids[i]));
        const bool running = c.challenges[i] == 'r';
        EXPECT_EQ(Shown(row->active), running);
        EXPECT_EQ(Shown(row->inactive), !running);
        if (running)
            EXPECT_TRUE(StartsWith(Text(row->activeTimerText), "EVENT_PLAY_MATCH_ENDS_IN"))
                << Text(row->activeTimerText);
        else
            EXPECT_EQ(Text(row->inactiveTimerText), LocalizationManager::Text(openTexts[i]));
        engine::Destroy(row->gameObject());
    }
    // A challenge the manager does not know keeps the template's look and opens nothing.
    EventSubMenuButton* unknown = singleRow("DC_Unknown");
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(Shown(unknown->active));
    EXPECT_EQ(Text(unknown->activeTimerText), "");
    unknown->OnClick();
    // Some frames pass before the check, so that a panel opened late by the tap would be noticed.
    Settled(2);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::DailyChallengeSingle));
    engine::Destroy(unknown->gameObject());
}

// In the first row the cup is running, but a rating of 19 locks it: the look is inactive and still
// counts down to the round's end. From 40 on the same time gives the active look.
INSTANTIATE_TEST_SUITE_P(
    Rows, EventsListTest,
    ::testing::Values(
        ListCase{"BelowTheEventsRatingOnlyThePlaceholder", MondayAt(1, 0), 19, false, true, 0, false, true,
                 "EVENT_PLAY_MATCH_ENDS_IN", "", true, true, "rrr"},
        ListCase{"ThePassAndTheRunningCup", MondayAt(1, 0), 40, false, false, 1, true, false,
                 "EVENT_PLAY_MATCH_ENDS_IN", "", true, true, "rrr"},
        ListCase{"DailyChallengesUnlocked", MondayAt(1, 0), 60, false, false, 1, true, false,
                 "EVENT_PLAY_MATCH_ENDS_IN", "", false, false, "rrr"},
        // The look pads the round's start by three minutes, the section takes the cup's own start.
        ListCase{"RoundNotOpenYetStillInTheActiveSection", MondayAt(0, 2), 60, false, false, 1, false, false,
                 "STRING_STARTS_IN", "", false, false, "rrr"},
        ListCase{"NoCup", MondayAt(1, 0), 60, true, false, 1, false, false, "", "EVENT_NO_ACTIVE_EVENT", true,
                 false, "rrr"},
        // The power challenge opens two hours in every six (from midnight): closed at three.
        ListCase{"PowerChallengeClosedBetweenItsWindows", MondayAt(3, 0), 60, false, false, 1, true, false,
                 "EVENT_PLAY_MATCH_ENDS_IN", "", false, false, "rrc"}),
    [](const auto& info) { return info.param.name; });

TEST_F(EventsE2E, TheTournamentIntentOpensTheTournamentSubMenu) {
    Boot(MondayAt(1, 0), 40);
    // The intent is stored first and consumed by ShowIntentTarget, which has to open the events
    // screen and then the sub-menu inside it.
    SceneTransitionManager::instance()->SetTargetIntent(IntentActions::Open, IntentTargets::Tournament);
    Menu()->ShowIntentTarget();
    ASSERT_TRUE(RunUntil([] { return Tournament()->isOpen && Tournament()->tournament.has_value(); }));
    Settled(5);
    EXPECT_TRUE(Shown(Tournament()->activeEventContainer));
    EXPECT_FALSE(Events()->eventMenuOptions->openTournament) << "the request is used once";
}

TEST_F(EventsE2E, WithoutACupTheOpenRequestWaitsAndTheSubMenuStaysClosed) {
    Boot(MondayAt(1, 0), 40, true);
    auto options = std::make_shared<EventMenuOptions>();
    options->openTournament = true;
    // OpenTournament is no use here, since it waits for a cup that does not exist. The options are
    // shared with the screen, so the test can read afterwards whether the flag was used up.
    OpenEvents(options);
    EXPECT_FALSE(Tournament()->isOpen);
    EXPECT_TRUE(options->openTournament) << "kept for a later state event";
}

TEST_F(EventsE2E, ASecondShowingWhileLoadingBuildsTheListOnce) {
    Boot(MondayAt(1, 0), 40);
    Menu()->ShowPanel(UIPanel::EventMenu);
    // Called with no frame in between, so both showings wait for the same data and both could go
    // on to build rows.
    Events()->Init(nullptr);  // shown again before the first showing has built anything
    ASSERT_TRUE(RunUntil([] { return Events()->registeredForCallbacks; }));
    Settled(5);
    EXPECT_EQ(Events()->battleButtons.size(), 1u);
    // Two separators and one row each for tournament, pass and daily challenges make 5; a second
    // build would add to that.
    EXPECT_EQ(Events()->listContainer->childCount(), 5) << "separators, tournament, pass and daily rows";
}

// ---- The list's tutorial pointers and scroll ----

struct PointerCase {
    std::string name;
    bool noCup;
    // Completion is set up exactly as listed, whatever the fixture's player had done before.
    std::vector<FtueStep> completed;  // of the events screen's six steps; the others are not
    bool firstRowPointer;             // the first pass row's pointer (the other rows never show one)
    std::vector<FtueStep> requested;  // of the three list steps (pass 115, tournament 48, daily 122)
    float scroll;                     // the list's vertical position afterwards; 1 is the top
};

class EventsPointerTest : public EventsE2E, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(EventsPointerTest, ThreePassRowsPointAndScrollToTheStepShown) {
    const PointerCase& c = GetParam();
    // Copies the fixture's pass mission twice under new ids, which gives three pass rows. It runs
    // before Boot, so that the game loads the longer list.
    EditFixture([](nlohmann::json& gp) {
        nlohmann::json& missions = gp["mp"]["aml"];
        nlohmann::json pass;
        for (const auto& m : missions)
            if (m["m"]["g"] == "Group_BattlePass_Goals") pass = m;
        ASSERT_TRUE(pass.is_object());
        // The copies are added after the search has ended, as growing the array inside its own
        // loop would invalidate the iteration. push_back stores a copy, so one object can be given
        // a new id each time round.
        for (const char* id : {"mi-bp-goals-0002", "mi-bp-goals-0003"}) {
            pass["mid"] = id;
            missions.push_back(pass);
        }
    });
    Boot(MondayAt(1, 0), 60, c.noCup);
    FTUEManager* tutorial = FTUEManager::instance();
    const std::vector<FtueStep> six = {
        FtueStep::StepBattlePassShow,      FtueStep::StepTournamentShow,
        FtueStep::StepDailyChallengeShow,  FtueStep::StepBattlePassEventMenu,
        FtueStep::StepTournamentEventMenu, FtueStep::StepDailyChallengeEventMenu};
    // The six steps are first hidden and taken out of the completed list, then the case's own are
    // added. What start-up showed or completed therefore does not matter, and it has to happen
    // before the list opens and reads them.
    for (FtueStep step : six) tutorial->RequestHideStep(step);
    // A reference into the cached player, so the edits below take effect in place.
    auto& done = CachedGame().ftueProfile.completedSteps;
    std::erase_if(done, [&](FtueStep step) { return std::find(six.begin(), six.end(), step) != six.end(); });
    done.insert(done.end(), c.completed.begin(), c.completed.end());
    // A view shorter than the list, so that a position is one to scroll to.
    engine::ScrollRect* scroll = Events()->scrollRect.Get();
    // Set before the opening, because the list scrolls to its pointer while it is being shown.
    engine::RectTransform::Ensure(scroll->gameObject())->SetSizeDelta({1080.0f, 600.0f});

    OpenEvents();
    const std::vector<engine::Ref<EventSubMenuButton>>& rows = Events()->battleButtons;
    ASSERT_EQ(rows.size(), 3u);
    // With three pass rows a pointer on each would be easy to make by mistake; the first row alone
    // may have one.
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(Shown(rows[i]->ftue), i == 0 && c.firstRowPointer) << "row " << i;
    for (FtueStep step : {FtueStep::StepBattlePassEventMenu, FtueStep::StepTournamentEventMenu,
                          FtueStep::StepDailyChallengeEventMenu}) {
        const bool expected = std::find(c.requested.begin(), c.requested.end(), step) != c.requested.end();
        EXPECT_EQ(tutorial->IsStepShown(step), expected) << "step " << static_cast<int>(step);
    }
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.scroll, 0.01f);
}

// The first row's pointer shows as long as the pass's events step is open, but requesting that
// step also needs its menu step done. That is why the second case has a pointer, no requested step
// and no scrolling. Once the pass is done the tournament's turn comes, then the daily challenges'.
INSTANTIATE_TEST_SUITE_P(
    Steps, EventsPointerTest,
    ::testing::Values(
        // 1 - 2 / (3 rows + 2); the pass step keeps the tournament's and the daily one's back.
        PointerCase{
            "PassStepScrollsToTheFirstRow",
            false,
            {FtueStep::StepBattlePassShow, FtueStep::StepTournamentShow, FtueStep::StepDailyChallengeShow},
            true,
            {FtueStep::StepBattlePassEventMenu},
            0.6f},
        PointerCase{"PointerBeforeThePassWasShownOnTheMenu", false, {}, true, {}, 1.0f},
        PointerCase{"PassDoneTheTournamentStepStaysAtTheTop",
                    false,
                    {FtueStep::StepBattlePassShow, FtueStep::StepBattlePassEventMenu,
                     FtueStep::StepTournamentShow, FtueStep::StepDailyChallengeShow},
                    false,
                    {FtueStep::StepTournamentEventMenu},
                    1.0f},
        // 1 - 1 / (3 rows + 2).
        PointerCase{
            "TournamentDoneTheDailyStepScrolls",
            false,
            {FtueStep::StepBattlePassShow, FtueStep::StepBattlePassEventMenu, FtueStep::StepTournamentShow,
             FtueStep::StepTournamentEventMenu, FtueStep::StepDailyChallengeShow},
            false,
            {FtueStep::StepDailyChallengeEventMenu},
            0.8f},
        PointerCase{"WithoutACupTheDailyStepComesFirst",
                    true,
                    {FtueStep::StepBattlePassShow, FtueStep::StepBattlePassEventMenu,
                     FtueStep::StepTournamentShow, FtueStep::StepDailyChallengeShow},
                    false,
                    {FtueStep::StepDailyChallengeEventMenu},
                    0.8f}),
    [](const auto& info) { return info.param.name; });

struct PointerTapCase {
    std::string name;
    // Pointers to members let one test body call a different tap handler and check a different
    // sub-menu for each row.
    void (EventMenu::*tap)();
    engine::Ref<EventSubMenu> EventMenu::*opened;
    FtueStep completed;
    DateTime at = MondayAt(1, 0);
};

class EventsPointerTapTest : public EventsE2E, public ::testing::WithParamInterface<PointerTapCase> {};

TEST_P(EventsPointerTapTest, ATapOnAPointerOpensItsRowAndCompletesItsStep) {
    const PointerTapCase& c = GetParam();
    Boot(c.at, 60);
    OpenEvents();
    (Events()->*c.tap)();
    Settled(5);
    EXPECT_TRUE((Events()->*c.opened)->isOpen);
    EXPECT_TRUE(FTUEManager::instance()->IsStepCompleted(c.completed));
}

INSTANTIATE_TEST_SUITE_P(
    Taps, EventsPointerTapTest,
    ::testing::Values(PointerTapCase{"Tournament", &EventMenu::OnTournamentFTUEClick,
                                     &EventMenu::tournamentSubMenu, FtueStep::StepTournamentEventMenu},
                      // While the fixture's pass runs (its only season ends on 2025-03-01).
                      PointerTapCase{"BattlePass", &EventMenu::OnBattlePassFTUEClick,
                                     &EventMenu::battlePassSubMenu, FtueStep::StepBattlePassEventMenu,
                                     DateTime(2025, 2, 26, 12, 0, 0, DateTimeKind::Utc)},
                      PointerTapCase{"DailyChallenges", &EventMenu::OnDailyChallengeGeneralFTUEClick,
                                     &EventMenu::dailyChallengesSubMenu,
                                     FtueStep::StepDailyChallengeEventMenu}),
    [](const auto& info) { return info.param.name; });

// ---- The tournament sub-menu ----

TEST_F(EventsE2E, OpeningTheSubMenuCompletesItsStepAndClearsTheDot) {
    Boot(MondayAt(1, 0), 40);
    // Puts a dot in the store first; without one the check that it is gone would pass with nothing
    // having been cleared.
    NotificationDotsManager::instance()->triggerIds[NotificationTrigger::TournamentAvailable] = {
        std::nullopt};
    OpenTournament();
    EXPECT_TRUE(Tournament()->isOpen);
    EXPECT_TRUE(FTUEManager::instance()->IsStepCompleted(FtueStep::StepTournamentShow));
    EXPECT_FALSE(
        NotificationDotsManager::instance()->triggerIds.contains(NotificationTrigger::TournamentAvailable));
    EXPECT_TRUE(Shown(Tournament()->activeEventContainer));
    EXPECT_FALSE(Tournament()->noActiveEventContainer->gameObject()->activeSelf());
    Tournament()->CloseSubMenu();
    Settled(5);
    EXPECT_FALSE(Tournament()->isOpen);
}

struct JoinCase {
    std::string name;
    DateTime at;
    bool inRound;  // the state after the join; only then is the join announced
};

class TournamentJoinTest : public EventsE2E, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(TournamentJoinTest, ADoubleTapRegistersOnceAndAnnouncesOnlyAJoinInRound) {
    const JoinCase& c = GetParam();
    Boot(c.at, 40);
    OpenTournament();
    int joined = 0;
    // The counter's address is the key, and the listener is kept so that the same one can be
    // removed before the counter goes out of scope.
    const auto listener = EmptyVoidDelegate::Callback::Keyed(&joined, [&joined] { ++joined; });
    GlobalCallbacks::OnJoinedTournament.Register(listener);
    const std::size_t registers = Hits("/server/register-user-on-tournament");
    // Both calls come in the same frame, so the second meets a join that is still running.
    Tournament()->Join();
    Tournament()->Join();
    ASSERT_TRUE(RunUntil([] { return !Tournament()->IsJoinRunning(); }));
    Settled(5);
    GlobalCallbacks::OnJoinedTournament.Unregister(listener);
    // An upper limit: it shows that the second tap sent nothing more, while the state below shows
    // where the join led.
    EXPECT_LE(Hits("/server/register-user-on-tournament"), registers + 1);
    EXPECT_EQ(Tournaments()->CurrentState() == State::StateInRound, c.inRound);
    // Joining before the round opens leaves the player outside a round, and then no announcement
    // is made.
    EXPECT_EQ(joined, c.inRound ? 1 : 0);
    EXPECT_EQ(SpinnerRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Joins, TournamentJoinTest,
                         ::testing::Values(JoinCase{"RoundOpen", MondayAt(1, 0), true},
                                           JoinCase{"RoundNotOpenYet", MondayAt(0, 2), false}),
                         [](const auto& info) { return info.param.name; });

// ---- The tournament badges of the entry points ----

TournamentNotification* BarBadges() {
    GameObject* go = EventsE2E::Find("Panels/BottomBar/Container/EventsEntry/TournamentBadges");
    return go ? go->GetComponent<TournamentNotification>() : nullptr;
}

// Needs the events list to be built, since it starts from the list's tournament row.
TournamentNotification* RowBadges() {
    engine::Transform* go = EventsE2E::Events()->tournamentButton->transform()->Find("TournamentBadges");
    return go ? go->gameObject()->GetComponent<TournamentNotification>() : nullptr;
}

void SetTournamentDot(bool on) {
    NotificationDotsManager* dots = NotificationDotsManager::instance();
    if (on)
        dots->AddDot(NotificationTrigger::TournamentAvailable, "");
    else
        dots->RemoveDot(NotificationTrigger::TournamentAvailable, "");
    // Raised by hand after the store has changed, so that badges listening to it read the dots
    // again.
    dots->RaiseChangedEvent();
}

struct BadgeCase {
    std::string name;
    bool joined;  // joined, in the open round
    bool dot;     // a tournament-available dot in the store
    // The two badges do not influence each other: in all four cases enter equals the dot and play
    // equals joined.
    bool enter;
    bool play;
};

class TournamentBadgeTest : public EventsE2E, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(TournamentBadgeTest, PlayShowsInARoundAndEnterWhileTheDotCounts) {
    const BadgeCase& c = GetParam();
    Boot(MondayAt(1, 0), 40);
    // Joining comes before the dot is set, because opening the sub-menu clears the tournament's
    // dot and would undo the setup.
    if (c.joined) {
        OpenTournament();
        Tournament()->Join();
        ASSERT_TRUE(RunUntil([] { return !Tournament()->IsJoinRunning(); }));
        ASSERT_EQ(Tournaments()->CurrentState(), State::StateInRound);
        // The play badge is read when it is enabled, so the sub-menu and the screen are closed
        // first and the row's badges come up anew with the next opening.
        Tournament()->CloseSubMenu();
        Menu()->ClosePanel(UIPanel::EventMenu);
        Settled();
    }
    SetTournamentDot(c.dot);
    Settled(2);
    // The bottom bar is checked first, while the home screen is still bare; the events list is
    // opened for the second round. Opening the list leaves the dot alone, so the same expectations
    // hold for both.
    for (const bool row : {false, true}) {
        SCOPED_TRACE(row ? "the events list's tournament row" : "the bottom bar's events entry");
        if (row) OpenEvents();
        TournamentNotification* badges = row ? RowBadges() : BarBadges();
        ASSERT_NE(badges, nullptr);
        // A badge under an inactive parent would not be listening, and the cases that expect
        // nothing shown would then prove nothing.
        ASSERT_TRUE(badges->gameObject()->activeInHierarchy());
        EXPECT_EQ(Shown(badges->enterEvent), c.enter);
        EXPECT_EQ(Shown(badges->playMatch), c.play);
    }
}

INSTANTIATE_TEST_SUITE_P(Badges, TournamentBadgeTest,
                         ::testing::Values(BadgeCase{"NotJoinedNoDot", false, false, false, false},
                                           BadgeCase{"NotJoinedADot", false, true, true, false},
                                           BadgeCase{"InRound", true, false, false, true},
                                           BadgeCase{"InRoundAndADot", true, true, true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EventsE2E, TheEnterBadgeFollowsTheDotsWhileEnabledAndThePlayBadgeIsReadWhenEnabled) {
    Boot(MondayAt(1, 0), 40);
    OpenEvents();
    TournamentNotification* badges = RowBadges();
    ASSERT_NE(badges, nullptr);
    // Starts from a known state, whatever dots the start-up left in the store.
    SetTournamentDot(false);
    EXPECT_FALSE(Shown(badges->enterEvent));
    SetTournamentDot(true);
    EXPECT_TRUE(Shown(badges->enterEvent));

    // Joined from the sub-menu, with the row still enabled under it.
    Events()->tournamentButton->OnClick();
    ASSERT_TRUE(RunUntil([] { return Tournament()->tournament.has_value(); }));
    Tournament()->Join();
    ASSERT_TRUE(RunUntil([] { return !Tournament()->IsJoinRunning(); }));
    ASSERT_EQ(Tournaments()->CurrentState(), State::StateInRound);
    // Confirms that the row's badges stayed enabled through the join, so the play badge is off
    // because nothing enabled it again and not because it was disabled.
    ASSERT_TRUE(badges->isActiveAndEnabled());
    EXPECT_FALSE(Shown(badges->enterEvent)) << "opening the sub-menu cleared the dot";
    EXPECT_FALSE(Shown(badges->playMatch)) << "read only when enabled";

    // While it is disabled a change of the dots goes unnoticed; enabling it again reads both the
    // dot and the tournament's state, so both badges appear together.
    badges->gameObject()->SetActive(false);
    SetTournamentDot(true);
    EXPECT_FALSE(Shown(badges->enterEvent)) << "not listening while disabled";
    badges->gameObject()->SetActive(true);
    EXPECT_TRUE(Shown(badges->enterEvent));
    EXPECT_TRUE(Shown(badges->playMatch));
}

// ---- The tournament tutorial chain ----

struct ChainCase {
    std::string name;
    DateTime at;
    // The step finished by hand and the one that must then be on show. The time matters too:
    // finished rewards lead to the join step at 1:00, when the round is open, but to the soon step
    // at 0:02.
    FtueStep completed;
    FtueStep shown;
};

class TournamentChainTest : public EventsE2E, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TournamentChainTest, ACompletedStepShowsTheNextOne) {
    const ChainCase& c = GetParam();
    Boot(c.at, 40);
    OpenTournament();
    FTUEManager* tutorial = FTUEManager::instance();
    // Completed through the manager instead of a tap, so the test covers just the link from one
    // step to the next.
    tutorial->RequestCompleteStep(c.completed);
    Settled(2);
    EXPECT_TRUE(tutorial->IsStepShown(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TournamentChainTest,
    ::testing::Values(ChainCase{"DetailsLeadToRewards", MondayAt(1, 0), FtueStep::StepTournamentDetails,
                                FtueStep::StepTournamentRewards},
                      ChainCase{"RewardsLeadToJoinWhileJoinable", MondayAt(1, 0),
                                FtueStep::StepTournamentRewards, FtueStep::StepTournamentJoin},
                      ChainCase{"RewardsLeadToSoonBeforeTheRoundOpens", MondayAt(0, 2),
                                FtueStep::StepTournamentRewards, FtueStep::StepTournamentSoon}),
    [](const auto& info) { return info.param.name; });

class TournamentPlayTest : public EventsE2E {
public:
    // Brings the player to a joined cup in its open round, the state from which a match can be
    // asked for.
    void Joined() {
        Boot(MondayAt(1, 0), 40);
        OpenTournament();
        Tournament()->Join();
        ASSERT_TRUE(RunUntil([] { return !Tournament()->IsJoinRunning(); }));
        ASSERT_EQ(Tournaments()->CurrentState(), State::StateInRound);
    }
    static std::shared_ptr<LoadingMatchMenuOptions> LoadingOptions() {
        // The options the loading screen was last shown with; null if it had none or they were of
        // another type.
        return std::dynamic_pointer_cast<LoadingMatchMenuOptions>(
            Panel(UIPanel::LoadingMatchMenu)->lastOptions);
    }
};

TEST_F(TournamentPlayTest, PlayAsksOneMatchOpensTheLoadingScreenAndHandsTheFoundMatchOver) {
    Joined();
    const std::size_t finds = Hits("/server/request-match");
    Tournament()->Play();
    Tournament()->Play();  // a double tap starts nothing more
    // Checked right after the calls, with no frame in between: the search is still running, yet
    // the spinner and the input block must already be gone.
    EXPECT_TRUE(Tournament()->IsStartPending());
    EXPECT_EQ(SpinnerRequests(), 0) << "the spinner is released within the call";
    EXPECT_EQ(Menu()->inputBlocker->GetBlockCount(Tournament()), 0);
    // One showing for two taps. Asserted, because the options of that showing are read next.
    ASSERT_EQ(Panel(UIPanel::LoadingMatchMenu)->inits, 1);
    const auto options = LoadingOptions();
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options->gameModeData, nullptr);
    EXPECT_EQ(options->gameModeData->GameMode(), Online::Server::Models::GameModeType::Tournament);
    EXPECT_EQ(options->gameModeData->LeagueId, std::nullopt);
    // The sub-menu can be gone once a match has been found, so an empty pointer ends the wait as
    // well.
    ASSERT_TRUE(RunUntil([] { return !Tournament() || !Tournament()->IsStartPending(); }));
    EXPECT_EQ(Hits("/server/request-match"), finds + 1);
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), GameplayManagerHost::FindMatchStatus::Completed);
}

TEST_F(TournamentPlayTest, ARefusedSearchHandsNothingOver) {
    Joined();
    // The fault is set after the join, so it hits the search alone. SetFault takes the full path,
    // unlike Hits, which adds the prefix itself.
    server->SetFault("/api/v1/server/request-match", standin::Fault{});
    Tournament()->Play();
    ASSERT_TRUE(RunUntil([] { return !Tournament()->IsStartPending(); }));
    Settled(5);
    EXPECT_EQ(Host()->findMatchEndpointResultStatus(), GameplayManagerHost::FindMatchStatus::Failed);
    const SceneTransitionOwnershipHandler* handOver = SceneTransitionOwnershipHandler::instance();
    ASSERT_NE(handOver, nullptr);
    // After a failed search no game mode may be left waiting for the next scene, which would
    // otherwise take over a match that does not exist.
    EXPECT_EQ(handOver->TemporaryOwnershipDuringSceneTransitionGameModeData, nullptr);
}

// ---- The cup's reward ----

class CupRewardTest : public EventsE2E {
public:
    void TearDown() override {
        // Destroyed before the base fixture takes the game down, in the reverse order of its
        // making.
        reveal.reset();
        EventsE2E::TearDown();
    }

    // The stand-in's inbox messages of the player of that type.
    std::vector<nlohmann::json> StandinMessages(const std::string& type) {
        std::vector<nlohmann::json> found;
        standin::PlayerData player = StandinPlayer();
        const nlohmann::json inbox = player.Side("inbox");
        for (const nlohmann::json& m : inbox.value("messages", nlohmann::json::array()))
            if (m.value("t", "") == type) found.push_back(m);
        return found;
    }
    // A player without an entry for the currency has 0. The same rule in the cached version below
    // keeps the two amounts comparable.
    std::int32_t StandinGems() {
        const standin::PlayerData player = StandinPlayer();
        const auto& held = player.game().inventoryProfile.currenciesDict;
        const auto it = held.find("Currency_Gems");
        return it == held.end() ? 0 : it->second.value;
    }
    static std::int32_t CachedGems() {
        const auto& held = CachedGame().inventoryProfile.currenciesDict;
        const auto it = held.find("Currency_Gems");
        return it == held.end() ? 0 : it->second.value;
    }
    static InboxItemUI* CardOfType(const std::string& type) {
        auto* inbox = Menu()->GetPanel<InboxMenu2UIPanel>(UIPanel::InboxMenu2);
        // A destroyed object can remain a child until its destruction is carried out, so cards
        // already on their way out are skipped. The first card of the type is returned, or null.
        for (engine::Transform* child : inbox->itemsContainer.Get()->children())
            if (!child->gameObject()->IsDestroying())
                if (auto* card = child->gameObject()->GetComponent<InboxItemUI>();
                    card && card->myMessage.type == type)
                    return card;
        return nullptr;
    }

    // Empty until the test is about to claim, so it records the reveal of the cup's reward and
    // nothing before it.
    std::unique_ptr<economy_test::RecordingReveal> reveal;
};

TEST_F(CupRewardTest, AtTheCupsEndItsRewardIsClaimedFromTheInboxOnceAndTheWalletsAgree) {
    Boot(MondayAt(1, 0), 40);
    OpenTournament();
    Tournament()->Join();
    ASSERT_TRUE(RunUntil([] { return !Tournament()->IsJoinRunning(); }));
    ASSERT_EQ(Tournaments()->CurrentState(), State::StateInRound);
    Tournament()->CloseSubMenu();
    Menu()->ClosePanel(UIPanel::EventMenu);
    Settled();
    EXPECT_TRUE(StandinMessages("TournamentReward").empty()) << "nothing while the cup runs";

    // Past the final's end; the next read of the tournaments settles the cup.
    testClock->Advance(TimeSpan::FromDays(6) + TimeSpan::FromHours(1));
    // The task is kept so that the wait can ask it whether the read has ended; the clock alone
    // settles nothing on the server.
    engine::Task<> refresh = Tournaments()->ForceRefresh();
    ASSERT_TRUE(RunUntil([&] { return refresh.IsCompleted(); }));
    const std::vector<nlohmann::json> paid = StandinMessages("TournamentReward");
    // Asserted, since the first message is read next and a cup paid twice would already be wrong
    // here.
    ASSERT_EQ(paid.size(), 1u);
    // A player who never reached the final gets the last bundle of the cup's list, its only one here.
    EXPECT_EQ(paid[0]["a"], nlohmann::json::array({"Bundle_Reward_Gems_Small"}));

    reveal = std::make_unique<economy_test::RecordingReveal>();
    const std::int32_t gems = StandinGems();
    // The cached and the server's amount have to agree before the claim, or their agreement
    // afterwards would say little about it.
    ASSERT_EQ(CachedGems(), gems);
    auto* holder = Find("Panels/BelowTopBar/Container/Right/InboxButton")->GetComponent<InboxHolder>();
    ASSERT_NE(holder, nullptr);
    holder->OnClick();
    // The panel opens before its messages have arrived, and cards can be looked up only after
    // loading has ended.
    ASSERT_TRUE(RunUntil([] {
        auto* inbox = Menu()->GetPanel<InboxMenu2UIPanel>(UIPanel::InboxMenu2);
        return Menu()->IsOpen(UIPanel::InboxMenu2) && !inbox->IsLoading();
    }));
    Settled();
    InboxItemUI* card = CardOfType("TournamentReward");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->title.Get()->text(), LocalizationManager::Text("REWARD_TOURNAMENT"));
    engine::Transform* claim = card->transform()->Find("ClaimButton");
    ASSERT_NE(claim, nullptr);
    const std::size_t claims = Hits("/server/claim-user-messages");
    // The reference turns empty if the first tap destroys the button, so the second tap is sent
    // just when there is still something to hit.
    const engine::Ref<GameObject> button(claim->gameObject());
    Tap(button.Get());
    if (button) Tap(button.Get());  // a double tap claims once
    ASSERT_TRUE(RunUntil([&] { return !reveal->shown.empty(); }));
    Settled();

    // One request and one reveal for two taps. The gems below must then have grown by 20 once, not
    // by 40, in both wallets.
    EXPECT_EQ(Hits("/server/claim-user-messages"), claims + 1);
    ASSERT_EQ(reveal->shown.size(), 1u);
    EXPECT_EQ(reveal->shown[0]->provenience, BundleProvenience::TournamentReward);
    EXPECT_EQ(StandinGems(), gems + 20) << "the pouch's 20 gems, once";
    EXPECT_EQ(CachedGems(), StandinGems());
    EXPECT_TRUE(StandinMessages("TournamentReward").empty()) << "claimed on the server";
    EXPECT_EQ(CardOfType("TournamentReward"), nullptr) << "its card went";
    EXPECT_EQ(SpinnerRequests(), 0);
}

}  // namespace
}  // namespace competition_test
