#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/text/DateTime.h"
#include "frame/ui/currency/CurrencyAnimationsManager.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/IRewardsReveal.h"
#include "menus/missions/ActiveTaskInstanceBehaviour.h"
#include "menus/missions/MissionMenu.h"
#include "meta/progress/FTUEManager.h"
#include "meta/progress/MissionManager.h"
#include "support/EconomyTestSupport.h"
#include "support/MenuTestSupport.h"

namespace mission_screen_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using Online::Server::Models::MissionInstance;
using Online::Server::Models::TaskModel;
using Online::Server::Models::TaskPrototype;

// ---- Task descriptions ----

struct DescriptionCase {
    std::string name;
    Missions::TaskTypeEnum type;
    // The task's target, which also picks the wording: 1 takes the singular text, other values the
    // plural one.
    std::int32_t value1;
    std::string textParam2;
    std::string textSingleParam2;
    std::string shown;
};

void PrintTo(const DescriptionCase& c, std::ostream* os) {
    *os << c.name;
}

class DescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// Without a localization manager a text reads "[id]": the placeholders then show in the test's own texts.
TEST_P(DescriptionTest, PicksTheTextAndItsParameter) {
    const DescriptionCase& c = GetParam();
    TaskModel task;
    task.prototype = std::make_shared<TaskPrototype>();
    task.prototype->id = c.type;
    // Two different markers, so the result shows which of the texts was picked.
    task.prototype->text = "MANY";
    task.prototype->textSingle = "ONE";
    task.value1 = c.value1;
    task.textParam2 = c.textParam2;
    task.textSingleParam2 = c.textSingleParam2;
    EXPECT_EQ(ActiveTaskInstanceBehaviour::DescriptionOf(task), c.shown);
}

using Missions::TaskTypeEnum;
// Singular means exactly one, not "at most one": 3 and 0 both give [MANY], and 1 gives [ONE].
INSTANTIATE_TEST_SUITE_P(
    Tasks, DescriptionTest,
    ::testing::Values(
        DescriptionCase{"PluralText", TaskTypeEnum::TaskType_Win_X_Matches, 3, "", "", "[MANY]"},
        DescriptionCase{"SingularTextForOne", TaskTypeEnum::TaskType_Win_X_Matches, 1, "", "", "[ONE]"},
        DescriptionCase{"TargetZeroTakesThePlural", TaskTypeEnum::TaskType_Win_X_Matches, 0, "", "",
                        "[MANY]"}),
    [](const auto& info) { return info.param.name; });

// ---- The mission header's reward ----

struct HeaderCase {
    std::string name;
    // False empties the mission's active filters, so that even a free track counts for nothing.
    bool activeFilter;
    // Chooses the track that holds the single reward step: the free one or the battle pass one.
    bool freeTrack;
    bool hasReward;
    std::int32_t maxXp;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderRewardTest : public ::testing::TestWithParam<HeaderCase> {
protected:
    // The header is a component on a GameObject, so these cases need an engine, though no menu;
    // each case gets a fresh one.
    engine::testing::Harness harness;
};

// A mission without an active track or without a free track has nothing to claim, though its bar reads
// full; its claim asks nothing.
TEST_P(HeaderRewardTest, HasARewardOnlyWithAFreeTrack) {
    const HeaderCase& c = GetParam();
    using Missions::MissionRewardFilterEnum;
    MissionInstance mission;
    mission.model = std::make_shared<Online::Server::Models::MissionModel>();
    mission.model->id = "Mission_Test";
    mission.save = std::make_shared<Online::Server::Models::MissionSave>();
    // Just one case touches the filters; the others rely on those a new MissionInstance starts
    // with.
    if (!c.activeFilter) mission.activeFilters.clear();
    Online::Server::Models::MissionRewardModel step;
    step.id = 1;
    step.requiredXp = 40;
    step.bundleId = "Bundle_Reward_Gold_Small";
    // The same 40 XP step goes under one filter or the other and the second track stays absent, so
    // MaxXp is 40 with a usable free track and 0 without one.
    mission.model->rewardLists[c.freeTrack ? MissionRewardFilterEnum::Filter_None
                                           : MissionRewardFilterEnum::Filter_Battle_Pass] = {step};
    GameObject* go = GameObject::Create("Header");
    auto* header = go->AddComponent<MissionInstanceBehaviour>();
    header->Init(mission);
    EXPECT_EQ(header->HasReward(), c.hasReward);
    EXPECT_EQ(header->MaxXp(), c.maxXp);
    EXPECT_EQ(header->CurrentXp(), 0);
    // No case may start a claim, for two different reasons: the free track stands at 0 of 40, and
    // the others at 0 of 0, where a plain "current reaches maximum" test would wrongly pass.
    header->ClaimMissionRewward();
    EXPECT_FALSE(header->IsClaiming());
}

INSTANTIATE_TEST_SUITE_P(Tracks, HeaderRewardTest,
                         ::testing::Values(HeaderCase{"FreeTrack", true, true, true, 40},
                                           HeaderCase{"NoActiveTrack", false, true, false, 0},
                                           HeaderCase{"OnlyThePremiumTrack", true, false, false, 0}),
                         [](const auto& info) { return info.param.name; });

// ---- The screen against the stand-in ----

using economy_test::RecordingReveal;

// The shipped menu with the returning player at noon of the daily mission's day: the daily mission has
// task 1 claimed, task 2 finished and open, task 3 short of its target; the weekly one has nothing yet.
class MissionScreenTest : public menu_test::MenuE2E {
public:
    void SetUp() override {
        MenuE2E::SetUp();
        // Set before a test calls Boot, so that the menu comes up with its shipped screens, which
        // these tests look into.
        withPlainScreens = false;
    }
    void TearDown() override {
        // The observer captures this fixture, so it is removed before the base class tears down; a
        // late request could otherwise reach counters that no longer exist. The server may be null
        // if the setup stopped early.
        if (server) server->SetRequestObserver(nullptr);
        MenuE2E::TearDown();
    }

    void Boot() {
        DriveClock(DateTime(2025, 2, 26, 12, 0, 0, DateTimeKind::Utc));
        ReachHome();
        // The manager is null until there is a host, so the condition tests the pointer first and
        // simply keeps waiting.
        ASSERT_TRUE(RunUntil([] { return Missions() && Missions()->IsLoaded; }));
        Settled();
        // Installed after the login and the first loading, so the counters start with what the
        // test itself does. Matching the end of the path leaves any prefix in front of it out of
        // account.
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            if (request.fullPath.ends_with("/game/claim-mission-task")) ++taskClaims;
            if (request.fullPath.ends_with("/game/claim-remove-one-reward-mission")) ++rewardClaims;
        });
    }
    void OpenFromTheButton() {
        Tap(Find("Panels/BelowTopBar/Container/Right/MissionsButton/Container"));
        Settled();
    }

    static MissionManager* Missions() { return Host() ? Host()->MissionManager() : nullptr; }
    static MissionMenu* Screen() { return Menu()->GetPanel<MissionMenu>(UIPanel::MissionMenu); }
    static MissionDetailsBehaviour* Daily() { return Screen()->dailyMissionDetails.Get(); }
    static MissionDetailsBehaviour* Weekly() { return Screen()->weeklyMissionDetails.Get(); }
    // Gives the task numbers in the order the page shows them, claimed rows included; slots
    // without a row or a model are skipped.
    static std::vector<std::int32_t> RowNumbers(MissionDetailsBehaviour* page) {
        std::vector<std::int32_t> numbers;
        for (const auto& row : page->tasks)
            if (TaskInstanceBehaviour* r = row.Get(); r && r->taskModel)
                numbers.push_back(r->taskModel->number);
        return numbers;
    }
    // Returns null in two cases: no row has the number, or the row is not an active one. A claimed
    // task falls under the second, which is how tests tell that it has lost its claim button.
    static ActiveTaskInstanceBehaviour* Row(MissionDetailsBehaviour* page, std::int32_t number) {
        for (const auto& row : page->tasks)
            if (TaskInstanceBehaviour* r = row.Get(); r && r->taskModel && r->taskModel->number == number)
                return dynamic_cast<ActiveTaskInstanceBehaviour*>(r);
        return nullptr;
    }
    void TapClaimOf(ActiveTaskInstanceBehaviour* row) {
        ASSERT_NE(row, nullptr);
        // The button sits inside the completed container, so this is meant for rows whose task is
        // finished and not yet claimed.
        Tap(row->completedContainer.Get()->transform()->Find("ClaimButton")->gameObject());
    }
    // Every daily task claimed but the first, on the stand-in and in the fixture the player logs in with.
    static void ClaimedInFixture(nlohmann::json& game, const std::string& missionId,
                                 const std::vector<int>& claimed) {
        // Touches just the named mission, and in it the saves whose number is in the list; a
        // number without a save is passed over silently.
        for (nlohmann::json& mission : game["mp"]["aml"]) {
            if (mission["m"]["mid"] != missionId) continue;
            for (nlohmann::json& save : mission["s"]["tsl"])
                for (int number : claimed)
                    if (save["tn"] == number) save["c"] = true;
        }
    }

    RecordingReveal reveal;
    // Raised from the server's request observer and read by the test, hence atomic.
    std::atomic<int> taskClaims{0};
    std::atomic<int> rewardClaims{0};
};

TEST_F(MissionScreenTest, OpensFromTheMissionsButtonWithFinishedTasksFirstAndGivesTheBarsBack) {
    // Saved in the order in progress, claimed, finished.
    EditFixture([](nlohmann::json& game) {
        for (nlohmann::json& mission : game["mp"]["aml"])
            if (mission["m"]["mid"] == "Mission_Daily_1") {
                nlohmann::json& saves = mission["s"]["tsl"];
                // Copies of the three saves are collected into a new array before it replaces the
                // old one that saves refers to. The stored order becomes 3, 1, 2, so a page that
                // merely kept it would fail the check for 2, 3, 1.
                saves = nlohmann::json::array({saves[2], saves[0], saves[1]});
            }
    });
    Boot();
    // Makes sure the step is still open beforehand, so that its completion below is due to opening
    // the screen.
    ASSERT_FALSE(FTUEManager::instance()->IsStepCompleted(FTUEManager::FtueStep::StepMissionShow));
    OpenFromTheButton();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::MissionMenu));
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));
    EXPECT_TRUE(FTUEManager::instance()->IsStepCompleted(FTUEManager::FtueStep::StepMissionShow));

    // Finished and open comes first, then in progress, then claimed.
    EXPECT_EQ(RowNumbers(Daily()), (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(Row(Daily(), 2)->title.Get()->text(), "WIN MATCHES");
    EXPECT_EQ(Row(Daily(), 2)->description.Get()->text(), "Win a match");
    EXPECT_TRUE(Row(Daily(), 2)->completedContainer.Get()->activeSelf());
    EXPECT_EQ(Row(Daily(), 3)->progressText.Get()->text(), "2 / 5");
    // 2 of 5 is 0.4 of the bar.
    EXPECT_FLOAT_EQ(Row(Daily(), 3)->progressBar.Get()->fillAmount(), 0.4f);
    EXPECT_FALSE(Row(Daily(), 3)->completedContainer.Get()->activeSelf());
    EXPECT_TRUE(Daily()->endsInText.Get()->gameObject()->activeSelf());
    // At noon the daily mission has 12 hours left; looking for the number alone leaves the wording
    // of the text free.
    EXPECT_NE(Daily()->endsInText.Get()->text().find("12"), std::string::npos)
        << Daily()->endsInText.Get()->text();

    // The weekly page names a character as it is, not localised.
    Tap(Screen()->weeklyHeaderInactive.Get());
    // The two pages exclude each other: choosing the weekly tab shows one and hides the other.
    EXPECT_TRUE(Weekly()->gameObject()->activeSelf());
    EXPECT_FALSE(Daily()->gameObject()->activeSelf());
    ActiveTaskInstanceBehaviour* withCharacter = Row(Weekly(), 3);
    ASSERT_NE(withCharacter, nullptr);
    EXPECT_EQ(withCharacter->description.Get()->text(), "Win 2 matches with Fox_Hybrid_NAME");

    Tap(Find("Panels/MissionMenu/Container/CloseButton"));
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::MissionMenu));
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
    // The chosen tab stays.
    OpenFromTheButton();
    EXPECT_FALSE(Screen()->dailyActive);
    EXPECT_TRUE(Weekly()->gameObject()->activeSelf());
}

TEST_F(MissionScreenTest, ATaskClaimGoesOutOnceAndRedrawsThePage) {
    Boot();
    auto analytics = RecordAnalytics();
    OpenFromTheButton();
    // Used up to the claim and not after it, because the page rebuilds its rows; later checks look
    // the row up again.
    ActiveTaskInstanceBehaviour* row = Row(Daily(), 2);
    ASSERT_NE(row, nullptr);
    // Two taps in one frame, before any answer: one claim.
    row->Claim();
    row->Claim();
    ASSERT_TRUE(RunUntil([&] { return !Daily()->IsClaiming(); }));
    // 20 XP fly as 4 icons to the daily bar.
    engine::Transform* icons =
        CurrencyAnimationsManager::instance()->animationContainer.Get()->transform()->Find("anim_daily_xp");
    // Looked up as soon as the answer is in and before Settled, while the icons are still on their
    // way.
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->childCount(), 4);
    Settled();
    EXPECT_EQ(taskClaims.load(), 1);
    // Back at 0 means that each spinner request made for the claim was given back.
    EXPECT_EQ(SpinnerRequests(), 0);
    ASSERT_EQ(reveal.shown.size(), 1u);
    EXPECT_EQ(reveal.shown[0]->provenience, BundleProvenience::Mission);
    EXPECT_EQ(analytics->Count("claim_daily_task"), 1);
    EXPECT_EQ(analytics->Count("claim_weekly_task"), 0);
    // Task 2 is claimed now: the page was rebuilt with it among the claimed rows, the header at 30 XP.
    EXPECT_EQ(RowNumbers(Daily()), (std::vector<std::int32_t>{3, 1, 2}));
    EXPECT_EQ(Row(Daily(), 2), nullptr) << "a claimed task has no claim button";
    // 10 XP from task 1, claimed from the start, and 20 from task 2.
    EXPECT_EQ(Daily()->missionInstanceUi.Get()->CurrentXp(), 30);
    EXPECT_TRUE(AllSimplePopups().empty());
}

TEST_F(MissionScreenTest, ARefusedTaskClaimShowsTheErrorPopupAndSendsNothing) {
    Boot();
    auto analytics = RecordAnalytics();
    OpenFromTheButton();
    // The server has it claimed already; the screen does not know yet.
    EditStandinPlayer([](standin::PlayerData& player) {
        // Changes the server's copy after the screen was drawn, so the row still offers its button
        // and the claim runs into a refusal.
        for (auto& mission : player.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == "Mission_Daily_1")
                for (auto& save : mission.save->taskSaveList)
                    if (save.number == 2) save.claimed = true;
    });
    TapClaimOf(Row(Daily(), 2));
    ASSERT_TRUE(RunUntil([&] { return !Daily()->IsClaiming(); }));
    Settled();
    // The request itself does go out once; what a refusal holds back is the reveal and the
    // analytics event.
    EXPECT_EQ(taskClaims.load(), 1);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_TRUE(reveal.shown.empty());
    EXPECT_EQ(analytics->Count("claim_daily_task"), 0);
    EXPECT_EQ(AllSimplePopups().size(), 1u);
}

TEST_F(MissionScreenTest, TheWeeklyRewardIsClaimedOnceWithItsOwnEventOnly) {
    // 50 + 60 XP of claimed tasks against the 100 of the weekly reward.
    EditFixture([](nlohmann::json& game) { ClaimedInFixture(game, "Mission_Weekly_1", {1, 3}); });
    Boot();
    auto analytics = RecordAnalytics();
    OpenFromTheButton();
    Tap(Screen()->weeklyHeaderInactive.Get());
    MissionInstanceBehaviour* header = Weekly()->missionInstanceUi.Get();
    // The fixture gives 110 XP against 100, so the bar is more than full; the claim has to work
    // beyond the exact target too.
    ASSERT_GE(header->CurrentXp(), header->MaxXp());
    ASSERT_TRUE(header->toClaimContainer.Get()->activeSelf());
    // Two taps in one frame, before any answer: one claim.
    header->ClaimMissionRewward();
    // The second call must be stopped by the claim already under way, since no frame runs between
    // the two.
    header->ClaimMissionRewward();
    ASSERT_TRUE(RunUntil([&] { return !header->IsClaiming(); }));
    Settled();
    EXPECT_EQ(rewardClaims.load(), 1);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_EQ(analytics->Count("claim_weekly_mission"), 1);
    EXPECT_EQ(analytics->Count("claim_daily_mission"), 0);
    // This event belongs to the daily reward, whose own test expects it once; a weekly claim must
    // not send it.
    EXPECT_EQ(analytics->Count("first_tournament_join"), 0);
    ASSERT_EQ(reveal.shown.size(), 1u);
    EXPECT_EQ(reveal.shown[0]->provenience, BundleProvenience::Mission);
}

TEST_F(MissionScreenTest, TheHeaderClaimDoesNothingBelowTheFullBar) {
    Boot();
    OpenFromTheButton();
    Tap(Screen()->weeklyHeaderInactive.Get());
    MissionInstanceBehaviour* header = Weekly()->missionInstanceUi.Get();
    ASSERT_LT(header->CurrentXp(), header->MaxXp());
    EXPECT_FALSE(header->toClaimContainer.Get()->activeSelf());
    EXPECT_TRUE(header->progressContainer.Get()->activeSelf());
    // Called directly, because the button is hidden below the full bar: the method has to check
    // the XP itself and not rely on the button.
    header->ClaimMissionRewward();
    // There is no answer to wait for, so a second is given in which a wrongly sent request would
    // reach the server and be counted.
    RunSeconds(1.0f);
    EXPECT_EQ(rewardClaims.load(), 0);
    EXPECT_EQ(header->xpText.Get()->text(), "0 / 100");
}

TEST_F(MissionScreenTest, AtTheEndTimeThePageAsksForTheNewMissionsAndShowsThem) {
    Boot();
    OpenFromTheButton();
    // The mission id stays the same from day to day, so the instance id is what shows that a new
    // mission has arrived. It is copied, as the old instance gets replaced.
    const std::string before = Missions()->GetMissionById("Mission_Daily_1")->instanceId;
    // Noon plus 12 hours is exactly the end time; the extra second puts the clock safely past it.
    testClock->Advance(engine::TimeSpan::FromHours(12.0) + engine::TimeSpan::FromSeconds(1.0));
    ASSERT_TRUE(RunUntil([&] {
        // The lookup may find nothing while the missions are being exchanged, so an absent mission
        // counts as "not yet".
        const auto daily = Missions()->GetMissionById("Mission_Daily_1");
        return daily && daily->instanceId != before;
    }));
    Settled();
    // The new day's mission: nothing claimed, rows rebuilt from it.
    EXPECT_EQ(Daily()->missionInstanceUi.Get()->CurrentXp(), 0);
    EXPECT_EQ(RowNumbers(Daily()).size(), 3u);
    EXPECT_TRUE(Daily()->endsInText.Get()->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mission_screen_test

namespace mission_screen_test {
namespace {

TEST_F(MissionScreenTest, TheDailyRewardSendsItsEventAndTheOneShot) {
    // 10 + 20 XP of claimed tasks against a daily mission of one 30 XP reward, claimed by hand.
    EditFixture([](nlohmann::json& game) {
        ClaimedInFixture(game, "Mission_Daily_1", {1, 2});
        for (nlohmann::json& mission : game["mp"]["aml"])
            if (mission["m"]["mid"] == "Mission_Daily_1") {
                nlohmann::json& track = mission["m"]["rl"]["Filter_None"];
                // Keeps just the first reward step, so that the 30 XP fill the whole bar and no
                // later step takes over; the array is built from a copy before it overwrites the
                // track.
                track = nlohmann::json::array({track[0]});
                // Goes with the claim by hand: the reward has to be still waiting when the screen
                // opens, or there would be no button to tap.
                mission["m"]["ac"] = false;
            }
    });
    Boot();
    auto analytics = RecordAnalytics();
    OpenFromTheButton();
    MissionInstanceBehaviour* header = Daily()->missionInstanceUi.Get();
    ASSERT_TRUE(header->toClaimContainer.Get()->activeSelf());
    // A real tap on the button this time, where the weekly test calls the method; it also covers
    // the wiring between the two.
    Tap(header->toClaimContainer.Get()->transform()->Find("ClaimButton")->gameObject());
    ASSERT_TRUE(RunUntil([&] { return !header->IsClaiming(); }));
    Settled();
    EXPECT_EQ(rewardClaims.load(), 1);
    EXPECT_EQ(analytics->Count("claim_daily_mission"), 1);
    // Sent along with the daily reward's own event, once for this claim.
    EXPECT_EQ(analytics->Count("first_tournament_join"), 1);
    ASSERT_EQ(reveal.shown.size(), 1u);
    EXPECT_EQ(reveal.shown[0]->provenience, BundleProvenience::Mission);
}

TEST_F(MissionScreenTest, ATaskWithATargetOfZeroShowsAFullBar) {
    EditFixture([](nlohmann::json& game) {
        // The tasks of a mission are an object keyed by the number as text, hence "3" in quotes,
        // unlike the saves, which form an array and are searched by number.
        for (nlohmann::json& mission : game["mp"]["aml"])
            if (mission["m"]["mid"] == "Mission_Daily_1") mission["m"]["tl"]["3"]["tv1"] = 0;
    });
    Boot();
    OpenFromTheButton();
    ActiveTaskInstanceBehaviour* row = Row(Daily(), 3);
    ASSERT_NE(row, nullptr);
    // Progress divided by a target of 0 has no usable result, so such a task counts as reached:
    // the fill is exactly 1 and the row offers its claim.
    EXPECT_FLOAT_EQ(row->progressBar.Get()->fillAmount(), 1.0f);
    EXPECT_TRUE(row->completedContainer.Get()->activeSelf());
}

}  // namespace
}  // namespace mission_screen_test
