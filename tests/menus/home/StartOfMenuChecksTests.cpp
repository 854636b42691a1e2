/*
 * Checks the pass that runs on entering the menu and decides which tutorial step to offer or which
 * panel to open. A test first writes a player state into the fixture, and sometimes sets the
 * clock, then launches a menu scene extended with two more plain panels. It waits for a number of
 * finished passes and compares the steps shown and the panels open. Later passes are started by
 * notifying the global enter-menu callback again, and the pass counters are cumulative, so each
 * wait names the total so far.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "frame/spine/GlobalCallbacks.h"
#include "menus/home/CheckAtStartMainMenu.h"
#include "meta/hub/GameplayManagerHost.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MissionManager.h"
#include "support/MenuTestSupport.h"

namespace menu_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;
using Step = Online::Server::Models::FtueStep;

// Every step the pass may ask for, and the step values as the fixture stores them.
const std::vector<Step> kOffered = {Step::StepCharMenu,           Step::StepMissionShow,
                                    Step::StepBattlePassShow,     Step::StepTournamentShow,
                                    Step::StepDailyChallengeShow, Step::StepGearMainMenu};
const std::vector<int> kAllChecked = {2, 11, 13, 21, 91, 111, 41, 121};

// Leaves the given steps undone and all others done, so that just one check has something to
// offer. AllBut({121}) gives 2, 11, 13, 21, 91, 111, 41. A value that isn't in the full list has
// no effect.
std::vector<int> AllBut(std::vector<int> without) {
    std::vector<int> steps;
    for (int s : kAllChecked)
        if (std::find(without.begin(), without.end(), s) == without.end()) steps.push_back(s);
    return steps;
}

// The stand-in's weekly cup starts at this Monday's midnight.
const DateTime kCupStart(2030, 4, 29, 0, 0, 0, DateTimeKind::Utc);

// One player state and what the first pass should do with it. Fields left out keep the defaults,
// and designated initializers must follow the order of declaration. `shown` and `opened` are
// complete: a step or panel not listed is expected to stay away.
struct CheckCase {
    std::string name;
    std::vector<int> completed;            // the tutorial steps done
    std::int64_t careerPoints = 25;        // the fixture's own
    std::vector<std::string> groups = {};  // active missions kept by group; empty keeps all
    std::optional<DateTime> clock = {};
    std::optional<int> division = {};  // a closed period in that division, not yet shown
    std::set<Step> shown = {};
    std::vector<UIPanel> opened = {};
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class StartOfMenuChecksTest : public MenuE2E {
public:
    void SetUp() override {
        MenuE2E::SetUp();
        engine::SceneManager::RegisterScene(kChecksMenu, BuildChecksMenu);
    }
    void TearDown() override { MenuE2E::TearDown(); }

    static constexpr const char* kChecksMenu = "MenuForTheChecks";
    static void BuildChecksMenu(engine::Scene scene) {
        // The ordinary test menu is built first, because the lookups after it need its MenuUI
        // object and its Panels child.
        BuildTestMenu(scene);
        {
            GameObject* ui = GameObject::Find("MenuUI");
            auto* container = ui->GetComponent<MainMenuUIContainer>();
            engine::Transform* panels = ui->transform()->Find("Panels");
            // The screens the checks open, as plain panels.
            for (UIPanel id : {UIPanel::OptionsMenu, UIPanel::DivisionStandings}) {
                // Each panel goes under Panels and is then stored in the container's slot for its
                // id. The conditional expression yields the slot itself, so the assignment writes
                // to the settings menu for one id and to the standings popup for the other.
                GameObject* go = scenes::build::Stretched(std::string("Plain") + UIPanelName(id), panels);
                auto* panel = go->AddComponent<PlainScreen>();
                panel->myPanelType = id;
                panel->container = scenes::build::Stretched("Container", go->transform());
                (id == UIPanel::OptionsMenu ? container->settingsMenu : container->divisionStandingsPopup) =
                    engine::Ref<BaseUIPanel>(panel);
            }
        }
    }

    // Launches and waits in two stages: first for the scene, the end of the first scene and an
    // initialized host, then for the starting panels. Host() is tested before it is used, as it
    // can still be null early in the launch. Prepare has to come before this.
    void Reach() {
        scenes::SetMenuSceneName(kChecksMenu);
        Launch();
        ASSERT_TRUE(RunUntil([&] {
            return Loaded(kChecksMenu) && !Loaded(scenes::kFirstScene) && Host() && Host()->IsInitialized();
        }));
        ASSERT_TRUE(RunUntil([&] { return !Menu()->IsShowingStartingPanels(); }, 60));
        Settled();
    }

    void Prepare(const CheckCase& c) {
        if (c.clock) DriveClock(*c.clock);
        // A division case sets its own time. It comes second, so it would win over `clock` if a
        // case gave both.
        if (c.division) DriveClock(DateTime(2029, 5, 2, 12, 0, 0, DateTimeKind::Utc));
        EditFixture([&c](nlohmann::json& game) {
            game["fp"]["cs"] = c.completed;
            // Completed steps and career points are written for every case, so the defaults in
            // CheckCase count and not what the fixture file holds.
            game["ap"]["mcp"] = c.careerPoints;
            if (!c.groups.empty()) {
                // Missions are copied into a new array and swapped in afterwards, so the list
                // isn't changed while it is being walked. Groups that are not named are dropped.
                nlohmann::json kept = nlohmann::json::array();
                for (const auto& mission : game["mp"]["aml"])
                    if (std::find(c.groups.begin(), c.groups.end(), mission["m"]["g"]) != c.groups.end())
                        kept.push_back(mission);
                game["mp"]["aml"] = kept;
            }
            if (c.division) {
                // Division 2 gives the id "Division_2_2025_02_24". The last flag marks the result
                // as not yet presented, without which there would be nothing to show.
                game["ldp"]["did"] = *c.division;
                game["ldp"]["dlid"] = "Division_" + std::to_string(*c.division) + "_2025_02_24";
                game["ldp"]["drp"] = false;
            }
        });
    }

    // Null until the scene has created the object. PassesEnded counts on that and keeps waiting
    // instead of reading through the pointer.
    static CheckAtStartMainMenu* Checks() {
        GameObject* go = GameObject::Find("MenuChecks");
        return go ? go->GetComponent<CheckAtStartMainMenu>() : nullptr;
    }
    // Looks at the offered steps and no others, so a step outside that list would not appear in
    // the result.
    static std::set<Step> Shown() {
        std::set<Step> shown;
        for (Step step : kOffered)
            if (FTUEManager::instance()->IsStepShown(step)) shown.insert(step);
        return shown;
    }
    // Waits for a total, not for one more pass: after PassesEnded(1), the next pass is awaited
    // with 2. Asking for 1 again would return at once. The result is false when the bound runs
    // out.
    bool PassesEnded(int count) {
        return RunUntil([&] { return Checks() != nullptr && Checks()->passesEnded >= count; }, 6000);
    }
};

class CheckTableTest : public StartOfMenuChecksTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTableTest, TheFirstPassAsksForWhatFires) {
    const CheckCase& c = GetParam();
    // The state has to be in the fixture before the launch reads it, hence Prepare and then Reach.
    Prepare(c);
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    Settled();
    EXPECT_EQ(Shown(), c.shown);
    for (UIPanel id : {UIPanel::OptionsMenu, UIPanel::DivisionStandings}) {
        // Both panels are checked in both directions, so a case that expects the standings also
        // fails if the options open.
        const bool expected = std::find(c.opened.begin(), c.opened.end(), id) != c.opened.end();
        EXPECT_EQ(Menu()->IsOpen(id), expected) << UIPanelName(id);
    }
    EXPECT_FALSE(Checks()->sceneFirstPass);
}

// Each case expects a single outcome, a step or a panel. The negative cases expect the division
// standings, which shows that the pass went on past the check that didn't fire. With step 91
// undone and only daily missions, the standings open; with weekly missions added, the mission step
// shows and the standings don't. The tournament pair differs only in the clock, 100 s against 200
// s after the start.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckTableTest,
    ::testing::Values(
        CheckCase{.name = "BagDoneCharacterMenuNotGivesOnlyTheCharacterMenu",
                  .completed = {2, 13},
                  .shown = {Step::StepCharMenu}},
        CheckCase{.name = "AttributesDoneNameNotOpensTheOptions",
                  .completed = {2, 11, 13},
                  .opened = {UIPanel::OptionsMenu}},
        CheckCase{.name = "DailyMissionOnlyGivesNoMissionStep",
                  .completed = AllBut({91}),
                  .groups = {"Group_Daily"},
                  .opened = {UIPanel::DivisionStandings}},
        CheckCase{.name = "DailyAndWeeklyMissionsGiveTheMissionStep",
                  .completed = AllBut({91}),
                  .groups = {"Group_Daily", "Group_Weekly"},
                  .shown = {Step::StepMissionShow}},
        CheckCase{.name = "ABattlePassMissionGivesTheBattlePassStep",
                  .completed = AllBut({111}),
                  .shown = {Step::StepBattlePassShow}},
        CheckCase{.name = "NoBattlePassMissionGivesNoBattlePassStep",
                  .completed = AllBut({111}),
                  .groups = {"Group_Daily", "Group_Weekly"},
                  .opened = {UIPanel::DivisionStandings}},
        CheckCase{.name = "ATournament100SecondsInIsTooEarly",
                  .completed = AllBut({41}),
                  .careerPoints = 40,
                  .clock = kCupStart + TimeSpan::FromSeconds(100),
                  .opened = {UIPanel::DivisionStandings}},
        CheckCase{.name = "ATournament200SecondsInGivesTheTournamentStep",
                  .completed = AllBut({41}),
                  .careerPoints = 40,
                  .clock = kCupStart + TimeSpan::FromSeconds(200),
                  .shown = {Step::StepTournamentShow}},
        CheckCase{.name = "EnoughRatingGivesTheDailyChallengeStep",
                  .completed = AllBut({121}),
                  .careerPoints = 60,
                  .shown = {Step::StepDailyChallengeShow}},
        CheckCase{.name = "ADivisionResultOpensTheStandingsAndNoGearStep",
                  .completed = kAllChecked,
                  .division = 2,
                  .opened = {UIPanel::DivisionStandings}},
        // The stand-in closed the fixture's old period: its result shows (and no gear step follows).
        CheckCase{.name = "NothingElseFiresAndTheDivisionResultShows",
                  .completed = kAllChecked,
                  .opened = {UIPanel::DivisionStandings}}),
    [](const auto& info) { return info.param.name; });

TEST_F(StartOfMenuChecksTest, AStepIsAskedForOnlyWhileOnlyTheBarsAreOpen) {
    Prepare({.name = "", .completed = AllBut({121}), .careerPoints = 60});
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    // The first pass has already offered the step, so it is hidden to start from an empty set. It
    // is still not completed, and the second pass would offer it again if the shop weren't open.
    FTUEManager::instance()->RequestHideStep(Step::StepDailyChallengeShow);
    Menu()->ShowPanel(UIPanel::ShopMenu);
    Settled();
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    ASSERT_TRUE(PassesEnded(2));
    EXPECT_EQ(Shown(), std::set<Step>{}) << "fired, but the shop is open";
}

TEST_F(StartOfMenuChecksTest, AManagerThatNeverLoadsHoldsItsCheckOnlyForTheBoundedWait) {
    Prepare({.name = "", .completed = AllBut({121}), .careerPoints = 60});
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    FTUEManager::instance()->RequestHideStep(Step::StepDailyChallengeShow);
    // The wait is cut to 2 s and the missions are marked as not loaded before the notification, so
    // the new pass runs into both. One second later it must still be waiting; after that it has to
    // give up on the missions and reach the daily challenge.
    Checks()->maxWaitSeconds = 2.0f;
    GameplayManagerHost::instance()->MissionManager()->IsLoaded = false;
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    RunSeconds(1.0f);
    EXPECT_EQ(Checks()->passesEnded, 1) << "still waiting for the missions";
    EXPECT_EQ(Shown(), std::set<Step>{});
    ASSERT_TRUE(PassesEnded(2));
    EXPECT_EQ(Shown(), std::set<Step>{Step::StepDailyChallengeShow}) << "the later checks ran";
}

TEST_F(StartOfMenuChecksTest, WhenNoCheckFiresTheGearStepIsOffered) {
    Prepare({.name = "", .completed = kAllChecked});
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    // The first pass opened the division standings. Marking the result as presented and closing
    // the panel takes away the last thing that could fire, so the second pass finds nothing and
    // falls through to the gear step.
    CachedGame().leaderboardProfile.divisionResultPresented = true;
    Menu()->ClosePanel(UIPanel::DivisionStandings);
    Settled();
    EXPECT_EQ(Shown(), std::set<Step>{});
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    ASSERT_TRUE(PassesEnded(2));
    EXPECT_EQ(Shown(), std::set<Step>{Step::StepGearMainMenu});
    // After the first pass the home bag panel offers it again each time it opens.
    FTUEManager::instance()->RequestHideStep(Step::StepGearMainMenu);
    // No frames are run between this call and the expectation, so the step has to be offered
    // within the notification itself and not by another pass.
    GlobalCallbacks::OnEnterMainMenuNavUI.NotifyAction();
    EXPECT_EQ(Shown(), std::set<Step>{Step::StepGearMainMenu});
}

TEST_F(StartOfMenuChecksTest, TwoQuickEntriesRunTwoPasses) {
    Prepare({.name = "", .completed = kAllChecked});
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    // Two notifications in the same frame must each get a pass. Starting from one finished pass,
    // three must end, and the started count must rise by exactly 2, so none is merged or doubled.
    const int before = Checks()->passesStarted;
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
    ASSERT_TRUE(PassesEnded(3));
    EXPECT_EQ(Checks()->passesStarted, before + 2);
}

TEST_F(StartOfMenuChecksTest, AClosedMenuOffersThePlayButtonOnceTheCharacterMenuIsDone) {
    Prepare({.name = "", .completed = {2, 11, 13, 21, 91, 111, 41, 121}});
    Reach();
    ASSERT_TRUE(PassesEnded(1));
    // Checked before the notification as well, to show that the first pass didn't offer the play
    // button. The close is what brings it, and at once, without a frame in between.
    EXPECT_FALSE(FTUEManager::instance()->IsStepShown(Step::StepShowPlayButton));
    GlobalCallbacks::OnCloseMainMenuPanel.NotifyAction();
    EXPECT_TRUE(FTUEManager::instance()->IsStepShown(Step::StepShowPlayButton));
}

}  // namespace
}  // namespace menu_test
