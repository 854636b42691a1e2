#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/text/DateTime.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/PopupFactory.h"
#include "frame/ui/SimpleTemporaryPopupBehaviour.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/BagRewardsPopupOptions.h"
#include "frame/ui/rewards/BundleItemDetails.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/battlepass/BattlePassFtueListener.h"
#include "menus/battlepass/BattlePassMenu.h"
#include "menus/battlepass/BattlePassNotification.h"
#include "menus/battlepass/BattlePassPopupOptions.h"
#include "menus/battlepass/BattlePassPurchaseContents.h"
#include "menus/battlepass/BattlePassPurchasePopupBehaviour.h"
#include "menus/battlepass/BattlePassRewardLayout.h"
#include "menus/battlepass/BattlePassRulesPopupBehaviour.h"
#include "menus/events/EventMenu.h"
#include "meta/economy/PurchaseManager.h"
#include "meta/economy/ShopManager.h"
#include "meta/progress/BattlePassAssetManager.h"
#include "meta/progress/MissionManager.h"
#include "support/EconomyTestSupport.h"
#include "support/MenuTestSupport.h"

namespace battle_pass_screen_test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::GameObject;
using Missions::MissionRewardFilterEnum;
using Online::Server::Models::MissionInstance;
using Online::Server::Models::MissionModel;
using Online::Server::Models::MissionRewardModel;
using Online::Server::Models::MissionSave;
using Online::Server::Models::TaskModel;
using Online::Server::Models::TaskSave;
using State = BattlePassTrackReward::BattlePassRewardState;

// ---- Where the player stands ----

struct PositionCase {
    std::string name;
    std::vector<std::int32_t> progress;  // of tasks 0, 1, 2 with targets 100, 200, 300
    // Expected task number. Numbers start at 0 here, so it also indexes the progress list above.
    std::int32_t current;
    // Progress and target are those of the expected current task, so a player who has just
    // finished task 1 of {100, 200, 200} is shown as 200 of 300, not 200 of 200.
    std::int32_t shownProgress;
    std::int32_t shownTarget;
    // True only when the last task is complete too; the current task then stays on that last one
    // instead of running past the end.
    bool allDone;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in a
// failure, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

class CurrentTaskTest : public ::testing::TestWithParam<PositionCase> {};

// Builds a three-task mission from the case's progress values, with definitions in the model and
// player progress in the save, then checks all four results of the search together.
TEST_P(CurrentTaskTest, FindsTheTaskThePlayerIsOn) {
    const PositionCase& c = GetParam();
    MissionInstance mission;
    mission.model = std::make_shared<MissionModel>();
    mission.save = std::make_shared<MissionSave>();
    // Inserted out of order: the search goes by task number.
    for (std::int32_t number : {2, 0, 1}) {
        TaskModel task;
        task.number = number;
        // Gives targets of 100, 200 and 300 for tasks 0, 1 and 2, which the progress values in the
        // cases are written against.
        task.value1 = 100 * (number + 1);
        mission.model->taskDictionary.insert_or_assign(number, task);
        // No task is marked claimed, so the search has to move on by progress alone: a finished
        // but unclaimed task must not hold the player back.
        mission.save->taskSaveList.push_back(TaskSave{number, c.progress[number], false});
    }
    const auto found = BattlePassDetailsBehaviour::FindCurrentTask(mission);
    EXPECT_EQ(found.current, c.current);
    EXPECT_EQ(found.progress, c.shownProgress);
    EXPECT_EQ(found.target, c.shownTarget);
    EXPECT_EQ(found.allDone, c.allDone);
}

// The progress values run on from one task to the next instead of restarting. In the first case
// {100, 150, 150} meets target 100 of task 0 but not target 200 of task 1, so task 1 is current at
// 150 of 200. The second case pins the boundary: reaching a target exactly counts as complete.
INSTANTIATE_TEST_SUITE_P(
    Tasks, CurrentTaskTest,
    ::testing::Values(PositionCase{"SecondTaskUnderway", {100, 150, 150}, 1, 150, 200, false},
                      PositionCase{"SecondExactlyCompleteMovesOn", {100, 200, 200}, 2, 200, 300, false},
                      PositionCase{"NothingStartedStaysOnTheFirst", {0, 0, 0}, 0, 0, 100, false},
                      PositionCase{"AllComplete", {100, 200, 300}, 2, 300, 300, true}),
    [](const auto& info) { return info.param.name; });

// The target falls from 1 to 0 as the row number rises, and it snaps at both ends. A plain 1 - row
// / count would give 0.9 for row 1 of 10 and 0.1 for row 9, while 1.0 and 0.0 are expected. Row 2
// of 3 would give about 0.33 and is expected to be 0 as well.
TEST(BattlePassScroll, TargetsThePlayersRow) {
    EXPECT_FLOAT_EQ(BattlePassDetailsBehaviour::ScrollTarget(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(BattlePassDetailsBehaviour::ScrollTarget(1, 10), 1.0f);
    EXPECT_FLOAT_EQ(BattlePassDetailsBehaviour::ScrollTarget(9, 10), 0.0f);
    EXPECT_FLOAT_EQ(BattlePassDetailsBehaviour::ScrollTarget(2, 3), 0.0f) << "a short pass has no middle";
}

// ---- Cell states ----

struct CellCase {
    std::string name;
    // Whether the premium track is among the mission's active filters; the reward under test is
    // always on that track.
    bool trackActive;
    std::int32_t claimedXp;  // XP of the claimed task
    // Whether the reward's id is already in the save's claimed list.
    bool rewardClaimed;
    State state;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}

class CellStateTest : public ::testing::TestWithParam<CellCase> {};

// One claimed task supplies all the XP and one premium reward needs 100 of it, so a case varies
// just three things: the track, the XP and the claim.
TEST_P(CellStateTest, FollowsTrackXpAndClaims) {
    const CellCase& c = GetParam();
    MissionInstance mission;
    mission.model = std::make_shared<MissionModel>();
    mission.save = std::make_shared<MissionSave>();
    TaskModel task;
    task.number = 1;
    task.rewardXp = c.claimedXp;
    mission.model->taskDictionary.insert_or_assign(1, task);
    mission.save->taskSaveList.push_back(TaskSave{1, 1, true});
    // Must equal the reward id set below, since the claim is matched by id.
    if (c.rewardClaimed) mission.save->claimedRewardList.push_back(7);
    // The free track is active in every case; the premium one is added only when the case asks for
    // it.
    mission.activeFilters = {MissionRewardFilterEnum::Filter_None};
    if (c.trackActive) mission.activeFilters.push_back(MissionRewardFilterEnum::Filter_Battle_Pass);
    MissionRewardModel reward;
    reward.id = 7;
    // The cases use 99 and 100 XP to pin this threshold as inclusive: 99 is not enough, 100 is.
    reward.requiredXp = 100;
    reward.filter = MissionRewardFilterEnum::Filter_Battle_Pass;
    EXPECT_EQ(BattlePassTrackReward::StateOf(mission, MissionRewardFilterEnum::Filter_Battle_Pass, reward),
              c.state);
}

// The first four cases cross the track (off or on) with the XP (99 or 100). The last two show that
// a claim outranks both: a reward that was claimed stays Claimed even when its track is no longer
// active.
INSTANTIATE_TEST_SUITE_P(
    Cells, CellStateTest,
    ::testing::Values(CellCase{"OffBelow", false, 99, false, State::Locked_NotEnough},
                      CellCase{"OffReached", false, 100, false, State::Locked_Enough},
                      CellCase{"OnBelow", true, 99, false, State::Unlocked_NotEnough},
                      CellCase{"OnReached", true, 100, false, State::Unlocked_Enough_CanClaim},
                      CellCase{"OnClaimed", true, 150, true, State::Claimed},
                      CellCase{"OffClaimedStillClaimed", false, 150, true, State::Claimed}),
    [](const auto& info) { return info.param.name; });

// ---- Badges and the tutorial chain ----

struct BadgeCase {
    std::string name;
    bool isNew;
    std::int32_t xp;  // of the claimed task; rewards at 100 (free) and 200 (premium)
    // Ids of the rewards already claimed: 1 is the free one, 2 the premium one.
    std::vector<std::int32_t> claimed;
    BattlePassNotification::Badge badge;
};

void PrintTo(const BadgeCase& c, std::ostream* os) {
    *os << c.name;
}

class BadgeTest : public ::testing::TestWithParam<BadgeCase> {};

// Both tracks are active here, so what waits depends only on the XP and the claimed ids. With 200
// XP and id 1 claimed, reward 2 is reached and unclaimed, which gives ClaimReward.
TEST_P(BadgeTest, ShowsOneBadgeByPriority) {
    const BadgeCase& c = GetParam();
    MissionInstance mission;
    mission.isNew = c.isNew;
    mission.model = std::make_shared<MissionModel>();
    mission.save = std::make_shared<MissionSave>();
    TaskModel task;
    task.number = 1;
    task.rewardXp = c.xp;
    mission.model->taskDictionary.insert_or_assign(1, task);
    mission.save->taskSaveList.push_back(TaskSave{1, 1, true});
    mission.save->claimedRewardList = c.claimed;
    mission.activeFilters = {MissionRewardFilterEnum::Filter_None,
                             MissionRewardFilterEnum::Filter_Battle_Pass};
    // One reward per track is enough to tell "nothing waits" apart from "everything claimed".
    mission.model->rewardLists[MissionRewardFilterEnum::Filter_None] = {
        MissionRewardModel{1, 100, "Bundle_Reward_Gold_Small", MissionRewardFilterEnum::Filter_None}};
    mission.model->rewardLists[MissionRewardFilterEnum::Filter_Battle_Pass] = {
        MissionRewardModel{2, 200, "Bundle_Reward_Gems_Small", MissionRewardFilterEnum::Filter_Battle_Pass}};
    EXPECT_EQ(BattlePassNotification::BadgeOf(&mission), c.badge);
}

using B = BattlePassNotification::Badge;
// The order of priority is new pass, then waiting rewards, then finished. The last case separates
// None from Finished: at 150 XP reward 1 is claimed and reward 2 still needs 200, so nothing can
// be claimed, yet the pass is not done.
INSTANTIATE_TEST_SUITE_P(
    Passes, BadgeTest,
    ::testing::Values(BadgeCase{"NewEvenWithRewardsWaiting", true, 200, {}, B::EnterEvent},
                      BadgeCase{"RewardsWaiting", false, 200, {1}, B::ClaimReward},
                      BadgeCase{"EverythingClaimed", false, 200, {1, 2}, B::Finished},
                      BadgeCase{"UnderwayNothingWaiting", false, 150, {1}, B::None}),
    [](const auto& info) { return info.param.name; });

// A null mission is a valid input that stands for no running pass, so BadgeOf has to check for it
// before reading anything.
TEST(BattlePassBadge, NoRunningPassShowsNothing) {
    EXPECT_EQ(BattlePassNotification::BadgeOf(nullptr), B::None);
}

// The chain runs from the events menu to the details, the progress and the reward claim, where it
// ends with no next step. The ticket step is not reached from any of these, and asking for its
// successor gives nothing either.
TEST(BattlePassTutorial, ChainsTheStepsAndSkipsTheTicketStep) {
    using S = FTUEManager::FtueStep;
    EXPECT_EQ(BattlePassFtueListener::NextStep(S::StepBattlePassEventMenu), S::StepBattlePassDetails);
    EXPECT_EQ(BattlePassFtueListener::NextStep(S::StepBattlePassDetails), S::StepBattlePassProgress);
    EXPECT_EQ(BattlePassFtueListener::NextStep(S::StepBattlePassProgress), S::StepBattlePassClaimReward);
    EXPECT_EQ(BattlePassFtueListener::NextStep(S::StepBattlePassTicket), std::nullopt);
    EXPECT_EQ(BattlePassFtueListener::NextStep(S::StepBattlePassClaimReward), std::nullopt);
}

// ---- The screen against the stand-in ----

using economy_test::RecordingReveal;

// The returning player's goals pass: tasks 1 and 2 claimed (250 XP), premium bought; free rewards at 100
// (claimed), 250 and 450, premium ones at the same tiers.
class BattlePassScreenTest : public menu_test::MenuE2E {
public:
    // The observer captures this fixture and writes to its counters, so it is removed before the
    // base class tears down and the fixture dies. The null check covers a test that ends before
    // there is a server.
    void TearDown() override {
        if (server) server->SetRequestObserver(nullptr);
        MenuE2E::TearDown();
    }

    // Brings the client to the home screen with missions and battle pass assets loaded; both are
    // waited for because the pass view is built from them. The clock is set first so that the
    // start-up already runs at that time. A failed ASSERT here returns from this helper only, not
    // from the test that called it.
    void Boot() {
        DriveClock(DateTime(2025, 2, 26, 12, 0, 0, DateTimeKind::Utc));
        ReachHome();
        ASSERT_TRUE(RunUntil([] { return Missions() && Missions()->IsLoaded; }));
        ASSERT_TRUE(RunUntil([] { return BattlePassAssetManager::instance()->assetsLoaded; }));
        Settled();
        // Counts claim requests as they reach the server, which lets a test tell a tap that sent
        // nothing from one that was sent and refused.
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            if (request.fullPath.ends_with("/game/claim-mission-reward")) ++rewardClaims;
        });
    }
    // The events screen with its list built; the test menu holds a plain screen in its place.
    void OpenEvents() {
        Menu()->eventMenu = engine::Ref<BaseUIPanel>(Events());
        Menu()->ShowPanel(UIPanel::EventMenu);
        // Showing the panel does not finish its set-up within the call, so the helper waits for
        // the flag before any test looks for rows.
        ASSERT_TRUE(RunUntil([] { return Events()->registeredForCallbacks; }));
        Settled();
    }
    // The goals pass's row in the events list, tapped.
    void OpenPass() {
        OpenEvents();
        // Without this check a missing row would be a null dereference in the tap below instead of
        // a readable failure.
        ASSERT_NE(PassRow(), nullptr);
        Tap(PassRow()->gameObject());
        Settled();
    }

    // Gives null while the events panel is not in the scene. The helpers below dereference the
    // result, so they may be called only once the panel exists.
    static EventMenu* Events() {
        GameObject* go = Find("Panels/EventMenu");
        return go ? go->GetComponent<EventMenu>() : nullptr;
    }
    // Finds the goals pass by its mission group, not by position, so other events in the list do
    // not matter. Null means the list has no such row, and one test relies on exactly that.
    static EventSubMenuButton* PassRow() {
        for (const auto& row : Events()->battleButtons)
            if (row && row->missionGroup == Missions::MissionGroup::Group_BattlePass_Goals) return row.Get();
        return nullptr;
    }
    // Gives null until there is a host, so Boot can poll it from the first frame. It shares its
    // name with the Missions namespace; Missions::MissionGroup still resolves inside the class
    // because lookup before :: ignores functions.
    static MissionManager* Missions() { return Host() ? Host()->MissionManager() : nullptr; }
    static BattlePassMenu* Screen() {
        // The events screen holds its sub-menu under a more general type, hence the cast; it gives
        // null if the sub-menu is absent or of another kind.
        return dynamic_cast<BattlePassMenu*>(Events()->battlePassSubMenu.Get());
    }
    // The view of the open pass, or null after the pass was closed. Fetch it again after closing
    // or reopening instead of keeping the pointer.
    static BattlePassDetailsBehaviour* Details() { return Screen()->currentDetails.Get(); }
    // Rows are keyed by the XP their tier requires. The lookup uses find because operator[] would
    // insert an empty row for an unknown tier and change the screen under test.
    static BattlePassRewardUiBehaviour* Row(std::int32_t xp) {
        auto found = Details()->rewardDictionaryByXp.find(xp);
        return found == Details()->rewardDictionaryByXp.end() ? nullptr : found->second.Get();
    }
    // One cell is a tier plus a track, for example 250 XP on the free track. The result is null
    // when there is no such row.
    static BattlePassTrackReward* Cell(std::int32_t xp, MissionRewardFilterEnum track) {
        BattlePassRewardUiBehaviour* row = Row(xp);
        return row ? row->GetTrackReward(track) : nullptr;
    }
    // Texts of the short-lived messages under the popup canvas. A popup without a label adds an
    // empty string, so the list still has one entry per popup; tests read the last entry as the
    // latest message.
    static std::vector<std::string> TemporaryTexts() {
        std::vector<std::string> texts;
        for (auto* popup : PopupFactory::instance()
                               ->canvas->gameObject()
                               ->GetComponentsInChildren<SimpleTemporaryPopupBehaviour>())
            texts.push_back(popup->messageText ? popup->messageText->text() : std::string());
        return texts;
    }

    // The same for ordinary popups. Comparing the whole list also proves that no further popup is
    // open.
    static std::vector<std::string> PopupTexts() {
        std::vector<std::string> texts;
        for (SimplePopupBehaviour* popup : AllSimplePopups())
            texts.push_back(popup->description ? popup->description->text() : std::string());
        return texts;
    }

    // Records each reward reveal instead of leaving it to the real popup; a granted claim is
    // expected to add one entry to its shown list and a refused one none.
    RecordingReveal reveal;
    // Written by the request observer and read by the test body; being atomic, it allows the two
    // to run on different threads.
    std::atomic<int> rewardClaims{0};
};

// The free track has no filter of its own: rewards open to everyone are listed under Filter_None.
constexpr auto kFree = MissionRewardFilterEnum::Filter_None;
constexpr auto kPremium = MissionRewardFilterEnum::Filter_Battle_Pass;

// Compares one full drawing of the returning player's pass with the fixture, then checks that
// closing it clears the view and brings the bottom bar back.
TEST_F(BattlePassScreenTest, ShowsProgressRowsAndCellStates) {
    Boot();
    OpenPass();
    ASSERT_TRUE(Screen()->isOpen);
    ASSERT_NE(Details(), nullptr);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));
    // Task 1 is underway at 10 of 25.
    EXPECT_EQ(Details()->progressText.Get()->text(), "10 / 25");
    // The bar is the same fraction as the text: 10 / 25 = 0.4.
    EXPECT_FLOAT_EQ(Details()->progressBar.Get()->fillAmount(), 0.4f);
    EXPECT_EQ(Details()->nextIndexText.Get()->text(), "2");
    EXPECT_EQ(Details()->prevIndexText.Get()->text(), "1");
    EXPECT_FALSE(Details()->prevBall.Get()->activeSelf());
    // Premium is on.
    EXPECT_FALSE(Details()->activatePremium.Get()->activeSelf());
    EXPECT_TRUE(Details()->premiumPurchased.Get()->activeSelf());
    EXPECT_TRUE(Details()->endsInText.Get()->gameObject()->activeSelf());

    // Six rewards but three rows, because the free and premium rewards of a tier share the row for
    // 100, 250 or 450 XP.
    ASSERT_EQ(Details()->rewardDictionaryByXp.size(), 3u);
    // The first row shows the ball and leaves its label empty. The third row is labelled 2, so the
    // labels run one behind the position of the row.
    EXPECT_EQ(Row(100)->indexText.Get()->text(), "");
    EXPECT_TRUE(Row(100)->ball.Get()->activeSelf());
    EXPECT_EQ(Row(450)->indexText.Get()->text(), "2");
    EXPECT_TRUE(Row(450)->lastLine.Get()->activeSelf()) << "the player's position is the third row";
    EXPECT_FALSE(Row(250)->lastLine.Get()->activeSelf());

    // With 250 XP the 100 tier is passed, the 250 tier is reached exactly and the 450 tier is
    // still 200 short. Only the free 100 reward was claimed, so its premium neighbour on the same
    // row is still claimable.
    EXPECT_EQ(Cell(100, kFree)->state, State::Claimed);
    EXPECT_EQ(Cell(250, kFree)->state, State::Unlocked_Enough_CanClaim);
    EXPECT_EQ(Cell(450, kFree)->state, State::Unlocked_NotEnough);
    EXPECT_EQ(Cell(100, kPremium)->state, State::Unlocked_Enough_CanClaim);
    EXPECT_TRUE(Cell(250, kFree)->EnoughToClaimContainers[0].Get()->activeSelf());
    EXPECT_FALSE(Cell(250, kFree)->ClaimedContainers[0].Get()->activeSelf());
    // The track is open and only the XP is missing, so the cell is dimmed but carries no lock.
    EXPECT_TRUE(Cell(450, kFree)->blockedBackground.Get()->activeSelf());
    EXPECT_FALSE(Cell(450, kFree)->lockedContainer.Get()->activeSelf());

    // A claimed cell only says so.
    Cell(100, kFree)->OnClaimClick();
    Cell(100, kFree)->OnClaimClick();
    Frame();
    // Neither tap may send a request, because the cell already knows that its reward was taken;
    // the player gets the temporary message instead.
    EXPECT_EQ(rewardClaims.load(), 0);
    ASSERT_FALSE(TemporaryTexts().empty());
    EXPECT_EQ(TemporaryTexts().back(), LocalizationManager::Text("STRING_BATTLEPASS_REWARD_CLAIMED"));

    Tap(Details()->transform()->Find("CloseButton")->gameObject());
    Settled();
    EXPECT_FALSE(Screen()->isOpen);
    // Closing has to drop the view and not just hide it, so that the next opening starts from
    // current mission data.
    EXPECT_EQ(Screen()->currentDetails.Get(), nullptr);
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
}

// Follows one claim from the tap through the answer to the redrawn cell, and checks that each side
// effect (request, reveal, analytics event) happens exactly once.
TEST_F(BattlePassScreenTest, AClaimGoesOutOnceAndTheCellTurnsClaimed) {
    Boot();
    auto analytics = RecordAnalytics();
    OpenPass();
    BattlePassTrackReward* cell = Cell(250, kFree);
    ASSERT_NE(cell, nullptr);
    // Kept to compare identity afterwards: a claim leaves the tiers as they were, so the rows must
    // be updated in place and not rebuilt.
    BattlePassRewardUiBehaviour* rowBefore = Row(250);
    // Two taps in one frame, before any answer: one claim.
    cell->OnClaimClick();
    cell->OnClaimClick();
    // No frame has run since the taps, so no answer can have been handled yet. An event counted
    // here would have been sent on the tap, before the claim was known to succeed.
    EXPECT_EQ(analytics->Count("claim_mission_battlepass_goals_s1"), 0) << "sent once the server granted it";
    ASSERT_TRUE(RunUntil([] { return !Screen()->IsClaiming(); }));
    Settled();
    EXPECT_EQ(rewardClaims.load(), 1);
    // Whatever asked for the loading spinner during the claim must have given it back; a leftover
    // request would keep the spinner up.
    EXPECT_EQ(SpinnerRequests(), 0);
    ASSERT_EQ(reveal.shown.size(), 1u);
    EXPECT_EQ(reveal.shown[0]->provenience, BundleProvenience::Mission);
    EXPECT_EQ(analytics->Count("claim_mission_battlepass_goals_s1"), 1);
    EXPECT_EQ(Row(250), rowBefore) << "same tiers: the rows stay";
    // The cell is looked up again, so this reads what the screen now shows for the tier.
    EXPECT_EQ(Cell(250, kFree)->state, State::Claimed);
    EXPECT_TRUE(AllSimplePopups().empty());
}

// The one badge a pass row shows (None when none; a second one shown fails).
B ShownBadge(const BattlePassNotification& badge) {
    // Goes through the three badge objects in turn. A second active one is reported as a non-fatal
    // failure and the later badge is returned, so the caller's own comparison still runs.
    B shown = B::None;
    const auto check = [&](const engine::Ref<GameObject>& go, B which) {
        // A badge that is not assigned counts as not shown, the same as an inactive one.
        if (!go || !go->activeSelf()) return;
        EXPECT_EQ(shown, B::None) << "two badges at once";
        shown = which;
    };
    check(badge.enterEvent, B::EnterEvent);
    check(badge.claimReward, B::ClaimReward);
    check(badge.finished, B::Finished);
    return shown;
}

// Takes one pass from three waiting rewards to finished and checks the badge at every change. The
// badge pointer stays in use while the pass is open above the list; after the events panel is
// closed and opened again, the row has to be looked up anew.
TEST_F(BattlePassScreenTest, TheRowsBadgeFollowsRewardsBecomingClaimableAndClaimed) {
    Boot();
    OpenEvents();
    ASSERT_NE(PassRow(), nullptr);
    auto* badge = PassRow()->GetComponent<BattlePassNotification>();
    ASSERT_NE(badge, nullptr);
    // The badge has to point back to the row it sits on, since that is how it is tied to this pass
    // and not to another event.
    ASSERT_EQ(badge->eventSubMenuButton.Get(), PassRow());
    // Free 250, premium 100 and 250 wait.
    EXPECT_EQ(ShownBadge(*badge), B::ClaimReward);
    EXPECT_EQ(badge->nRewards->text(), "3");

    Tap(PassRow()->gameObject());
    Settled();
    // Claims one reward and waits for the answer, so that the next call does not start while a
    // claim is still running and get ignored as a double tap.
    const auto claim = [this](std::int32_t xp, MissionRewardFilterEnum track) {
        ASSERT_NE(Cell(xp, track), nullptr);
        Cell(xp, track)->OnClaimClick();
        ASSERT_TRUE(RunUntil([] { return !Screen()->IsClaiming(); }));
        Settled();
    };
    claim(250, kFree);
    EXPECT_EQ(badge->nRewards->text(), "2");
    claim(100, kPremium);
    claim(250, kPremium);
    // At 250 XP all three reachable rewards are gone, but both rewards of the 450 tier are
    // unclaimed, so the badge is None and not yet Finished.
    EXPECT_EQ(ShownBadge(*badge), B::None) << "nothing waits, two rewards left";

    // The last task is claimed elsewhere: 450 XP, two rewards wait again once the missions come back.
    EditStandinPlayer([](standin::PlayerData& player) {
        for (auto& mission : player.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == "Mission_BattlePass_Goals_S1")
                for (auto& task : mission.save->taskSaveList)
                    if (task.number == 3) {
                        task.progressValue = 30;
                        // The XP counts for claimed tasks, so raising the progress without this
                        // flag would leave the player at 250 and the 450 tier closed.
                        task.claimed = true;
                    }
    });
    Missions()->RequestRefreshMissionProfile();
    // Waits for the badge itself, because the refresh is asynchronous and the badge is updated
    // only once the new missions have arrived.
    ASSERT_TRUE(RunUntil([badge] { return ShownBadge(*badge) == B::ClaimReward; }));
    EXPECT_EQ(badge->nRewards->text(), "2");
    claim(450, kFree);
    claim(450, kPremium);
    EXPECT_EQ(ShownBadge(*badge), B::Finished);
    // Three claims before the refresh and two after it, each sent once.
    EXPECT_EQ(rewardClaims.load(), 5);

    // A new showing of the list builds the row again with the same badge.
    Tap(Details()->transform()->Find("CloseButton")->gameObject());
    Menu()->ClosePanel(UIPanel::EventMenu);
    Settled();
    OpenEvents();
    ASSERT_NE(PassRow(), nullptr);
    EXPECT_EQ(ShownBadge(*PassRow()->GetComponent<BattlePassNotification>()), B::Finished);
}

// The returning player still has three rewards waiting, so this also shows that the new badge
// takes precedence over them on the real row.
TEST_F(BattlePassScreenTest, ANewPassShowsOnlyTheNewBadge) {
    EditFixture([](nlohmann::json& game) {
        // The edit is made before Boot so that the first load of the missions already carries the
        // flag.
        for (nlohmann::json& mission : game["mp"]["aml"])
            if (mission["m"]["mid"] == "Mission_BattlePass_Goals_S1") mission["n"] = true;
    });
    Boot();
    OpenEvents();
    ASSERT_NE(PassRow(), nullptr);
    EXPECT_EQ(ShownBadge(*PassRow()->GetComponent<BattlePassNotification>()), B::EnterEvent);
}

// The sub-menu is shared between passes, so a tap has to replace whatever group it held before.
// Opening the same group again must keep the existing view, which the pointer comparison at the
// end checks.
TEST_F(BattlePassScreenTest, ThePassRowOpensTheSubMenuOfItsGroupInsideTheEventsScreen) {
    Boot();
    OpenEvents();
    Screen()->missionGroup = Missions::MissionGroup::Group_BattlePass_XP;  // left from some other pass
    Tap(PassRow()->gameObject());
    Settled();
    EXPECT_TRUE(Screen()->isOpen);
    EXPECT_EQ(Screen()->missionGroup, Missions::MissionGroup::Group_BattlePass_Goals);
    ASSERT_NE(Details(), nullptr);
    EXPECT_TRUE(Details()->gameObject()->activeInHierarchy());
    EXPECT_EQ(Details()->battlePassType, Missions::MissionGroup::Group_BattlePass_Goals);
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::EventMenu)) << "the pass lives inside the events screen";
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BottomBar));
    // The same pass again reuses the view.
    BattlePassDetailsBehaviour* shown = Details();
    Screen()->InitSubMenu();
    Settled();
    EXPECT_EQ(Details(), shown);
}

// "Sends nothing" is about analytics: one claim request does go out and is refused. The refusal
// must show one popup, release the claiming state and the spinner, and leave out the reveal and
// the event.
TEST_F(BattlePassScreenTest, ARefusedClaimShowsTheErrorPopupAndSendsNothing) {
    Boot();
    auto analytics = RecordAnalytics();
    OpenPass();
    // The server has it claimed already; the screen does not know yet.
    EditStandinPlayer([](standin::PlayerData& player) {
        for (auto& mission : player.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == "Mission_BattlePass_Goals_S1")
                mission.save->claimedRewardList.push_back(2);
    });
    Cell(250, kFree)->OnClaimClick();
    ASSERT_TRUE(RunUntil([] { return !Screen()->IsClaiming(); }));
    Settled();
    EXPECT_EQ(rewardClaims.load(), 1);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_TRUE(reveal.shown.empty());
    EXPECT_EQ(analytics->Count("claim_mission_battlepass_goals_s1"), 0);
    EXPECT_EQ(AllSimplePopups().size(), 1u);
    // The cell keeps its earlier state: a refusal must not be drawn as a successful claim.
    EXPECT_EQ(Cell(250, kFree)->state, State::Unlocked_Enough_CanClaim);
}

TEST_F(BattlePassScreenTest, WithoutARunningPassTheScreenSaysSoAndCloses) {
    EditFixture([](nlohmann::json& game) {
        // Erasing invalidates the iterator, so the loop has no step of its own: on a match it goes
        // on from the iterator that erase returns, otherwise from the next element.
        nlohmann::json& missions = game["mp"]["aml"];
        for (auto it = missions.begin(); it != missions.end();)
            it = (*it)["m"]["mid"] == "Mission_BattlePass_Goals_S1" ? missions.erase(it) : it + 1;
    });
    Boot();
    // No row for it in the list; the sub-menu opened for that group anyway says so and closes.
    OpenEvents();
    EXPECT_EQ(PassRow(), nullptr);
    // With no row to tap, the two calls are made by hand, opening first and filling second. The
    // second finds no mission for the group, which leads to the message and the closing.
    Screen()->OpenSubMenu();
    Screen()->InitSubMenu();
    Settled();
    EXPECT_FALSE(Screen()->isOpen);
    EXPECT_TRUE(Menu()->IsOpen(UIPanel::BottomBar));
    EXPECT_EQ(Screen()->currentDetails.Get(), nullptr);
    // The comparison with a one-element list proves both the text and that the message is shown
    // only once.
    EXPECT_EQ(PopupTexts(),
              std::vector<std::string>{LocalizationManager::Text("STRING_EVENT_NO_LONGER_AVAILABLE")});
}

// ---- The ads track ----

struct AdsCase {
    std::string name;
    bool trackActive;  // the server lists the ads track among the player's tracks
    // Expected state of the ads cell on the 100 tier before the tap.
    State state;
    int claims;           // claim calls after a tap
    std::string message;  // the temporary popup's text id after the tap, or empty
};

void PrintTo(const AdsCase& c, std::ostream* os) {
    *os << c.name;
}

// The base is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second ::testing::Test base.
class AdsTrackTest : public BattlePassScreenTest, public ::testing::WithParamInterface<AdsCase> {};

// Adds an ads reward to a single tier, so the same screen shows a row with the cell and a row
// without it. The player's 250 XP is well above the 100 needed, which leaves the track as the only
// thing that decides the state.
TEST_P(AdsTrackTest, TheCellShowsWhereTheTierHasAnAdsRewardAndFollowsTheTrack) {
    const AdsCase& c = GetParam();
    EditFixture([&c](nlohmann::json& game) {
        for (nlohmann::json& mission : game["mp"]["aml"]) {
            if (mission["m"]["mid"] != "Mission_BattlePass_Goals_S1") continue;
            // The outer braces are the element list of the array and the next pair is its one
            // element; nlohmann turns a list of string-keyed pairs into an object. The result is
            // an array with one reward.
            mission["m"]["rl"]["Filter_Ads"] = nlohmann::json::array(
                {{{"mrid", 21}, {"xp", 100}, {"b", "Bundle_Reward_Gold_Small"}, {"f", "Filter_Ads"}}});
            // Only the list of active tracks differs between the two cases; the reward itself is
            // present in both.
            if (c.trackActive) mission["af"].push_back("Filter_Ads");
        }
    });
    Boot();
    OpenPass();
    ASSERT_NE(Details(), nullptr);
    BattlePassTrackReward* ads = Cell(100, MissionRewardFilterEnum::Filter_Ads);
    ASSERT_NE(ads, nullptr);
    EXPECT_TRUE(ads->gameObject()->activeInHierarchy());
    // The cell object exists on every row and is switched off where the tier has no ads reward, so
    // the check is on activeSelf and not on a null cell.
    EXPECT_FALSE(Cell(250, MissionRewardFilterEnum::Filter_Ads)->gameObject()->activeSelf())
        << "no ads reward on that tier";
    EXPECT_TRUE(Cell(250, kFree)->gameObject()->activeSelf());
    EXPECT_EQ(ads->state, c.state);
    ads->OnClaimClick();
    // When the track is off, no claim starts and this is true at once; when it is on, it waits for
    // the server's answer.
    ASSERT_TRUE(RunUntil([] { return !Screen()->IsClaiming(); }));
    Settled();
    EXPECT_EQ(rewardClaims.load(), c.claims);
    if (!c.message.empty()) {
        ASSERT_FALSE(TemporaryTexts().empty());
        EXPECT_EQ(TemporaryTexts().back(), LocalizationManager::Text(c.message));
    }
    if (c.claims > 0) {
        EXPECT_EQ(Cell(100, MissionRewardFilterEnum::Filter_Ads)->state, State::Claimed);
        ASSERT_EQ(reveal.shown.size(), 1u);
    }
}

// With the track off, the tap sends nothing and the message names what would unlock it. With the
// track on, the tap makes one claim and no message is expected.
INSTANTIATE_TEST_SUITE_P(Tracks, AdsTrackTest,
                         ::testing::Values(AdsCase{"OffTellsWhatUnlocksIt", false, State::Locked_Enough, 0,
                                                   "STRING_BATTLEPASS_BUY_PREMIUM"},
                                           AdsCase{"OnClaimsOnce", true, State::Unlocked_Enough_CanClaim, 1,
                                                   ""}),
                         [](const auto& info) { return info.param.name; });

// ---- The reward contents widget ----

// A widget with every look, as content would place it.
class RewardLayoutTest : public BattlePassScreenTest {
public:
    // The widget is built by hand, but the client is booted first because the prefab registry and
    // the reward configuration come from the running game.
    void SetUp() override {
        BattlePassScreenTest::SetUp();
        Boot();
        // The shipped registry has no small character card: the full one stands in.
        UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
        ASSERT_NE(registry, nullptr);
        registry->smallCharacterCard = registry->characterCard;
        GameObject* root = GameObject::Create("RewardLayout");
        layout = root->AddComponent<BattlePassRewardLayout>();
        // Creates a named child of the root. Shown() reports these names, so renaming a part means
        // changing the expected lists too.
        const auto part = [root](const char* name) { return GameObject::Create(name, root->transform()); };
        layout->amountText = part("Amount")->AddComponent<engine::Label>();
        layout->genericContainer = part("Generic");
        layout->bagContainer = part("Bag");
        layout->goldContainer = part("Gold");
        layout->gemContainer = part("Gems");
        layout->ticketContainer = part("Tickets");
        // Sits inside the generic container, so it can be seen only while that container is
        // active. That is why the cases expecting Rarity expect Generic as well.
        GameObject* rarity = GameObject::Create("Rarity", layout->genericContainer->transform());
        rarity->AddComponent<BundleItemDetails>()->amountLabel =
            GameObject::Create("Amount", rarity->transform())->AddComponent<engine::Label>();
        rarity->SetActive(false);
        layout->rarityReward = rarity;
        layout->bagIcon = part("BagIcon")->AddComponent<engine::Image>();
    }

    // The containers shown, by name.
    std::vector<std::string> Shown() const {
        // Reads each object's own active flag. The order is fixed (Generic, Bag, Gold, Gems,
        // Tickets, then Rarity), and the expected lists must follow it because whole vectors are
        // compared.
        std::vector<std::string> names;
        for (const auto* go : {&layout->genericContainer, &layout->bagContainer, &layout->goldContainer,
                               &layout->gemContainer, &layout->ticketContainer})
            if ((*go)->activeSelf()) names.push_back((*go)->name());
        if (layout->rarityReward->activeSelf()) names.push_back("Rarity");
        return names;
    }

    // Makes a bundle with a single item whose amount is a range; equal ends, such as 50 to 50,
    // stand for a fixed amount.
    static Online::Server::Models::BundleModel Bundle(Online::Server::Models::BundleItemType type,
                                                      const std::string& id, std::int32_t from,
                                                      std::int32_t to) {
        Online::Server::Models::BundleModel bundle;
        bundle.id = "Bundle_Test";
        Online::Server::Models::BundleItemAmount item;
        item.type = type;
        item.referenceId = id;
        item.amount = std::make_shared<Online::Server::Models::ValueRange>(
            Online::Server::Models::ValueRange{from, to});
        bundle.items.push_back(item);
        return bundle;
    }

    // A shard currency of a character, and one no character has.
    static std::string Shard(bool ofACharacter) {
        // Held in a local for the whole search, since the lookup below works on the raw pointer
        // taken from it.
        const auto config = IRewardDataSource::Config();
        // Returns the first shard currency for which "belongs to a character" equals the argument,
        // so one loop serves both questions. If there is none it returns an empty string, which
        // callers must check before using it as an id.
        for (const auto& [id, type] : config->currenciesConfig->dict)
            if (type == Online::Server::Models::CurrencyType::ShardCurrency &&
                (RewardConfigLookup::FindCharacterByCurrency(config.get(), id) != nullptr) == ofACharacter)
                return id;
        return {};
    }

    // Set in SetUp and owned by its game object, so the fixture does not delete it.
    BattlePassRewardLayout* layout = nullptr;
};

struct LayoutCase {
    std::string name;
    Online::Server::Models::BundleItemType type;
    std::string id;  // "shard:character", "shard:other" pick one from the configuration
    std::int32_t from;
    std::int32_t to;
    std::vector<std::string> shown;
    // Expected label: a single number when both ends are equal, otherwise both ends, as in "5-10".
    std::string amount;
    // Whether a character card is expected as a child of the generic container.
    bool card;
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardLayoutLooksTest : public RewardLayoutTest, public ::testing::WithParamInterface<LayoutCase> {};

// Loads a bag first and the case's bundle second, so a container left on from the first load would
// appear as an extra name in the list.
TEST_P(RewardLayoutLooksTest, TheFirstItemPicksTheLook) {
    const LayoutCase& c = GetParam();
    std::string id = c.id;
    if (id == "shard:character") id = Shard(true);
    if (id == "shard:other") id = Shard(false);
    // Fails here if the configuration has no suitable shard; an empty id would otherwise test
    // something else.
    ASSERT_FALSE(id.empty());
    // Whatever an earlier load showed goes.
    layout->LoadBundle(
        Bundle(Online::Server::Models::BundleItemType::Bundle, "Bundle_Career_Rare_Bag", 1, 1));
    layout->LoadBundle(Bundle(c.type, id, c.from, c.to));
    std::vector<std::string> expected = c.shown;
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(layout->amountText->text(), c.amount);
    // Cards are found by object name, made of amount, "x" and currency id, so 12 shards of an id
    // are looked up as "12x" followed by that id. The first lookup guards the second, since a
    // missing child gives null.
    GameObject* card = layout->genericContainer->transform()->Find(c.amount + "x" + id)
                           ? layout->genericContainer->transform()->Find(c.amount + "x" + id)->gameObject()
                           : nullptr;
    EXPECT_EQ(card != nullptr, c.card);
}

using T = Online::Server::Models::BundleItemType;
// Gold, gems and tickets have containers of their own. Shards depend on the owner: a character's
// shards become a card, while shards no character has fall back to the rarity item. An unknown
// currency still gets its amount, but no container.
INSTANTIATE_TEST_SUITE_P(
    Bundles, RewardLayoutLooksTest,
    ::testing::Values(
        LayoutCase{"Bag", T::Bundle, "Bundle_Career_Rare_Bag", 1, 1, {"Bag"}, "1", false},
        LayoutCase{"Gold", T::Currency, "Currency_Gold", 50, 50, {"Gold"}, "50", false},
        LayoutCase{"GemsRange", T::Currency, "Currency_Gems", 5, 10, {"Gems"}, "5-10", false},
        LayoutCase{"Tickets", T::Currency, "Currency_Tournament_Ticket", 2, 2, {"Tickets"}, "2", false},
        LayoutCase{"OtherCurrencyShowsNoLook", T::Currency, "Currency_Unknown", 3, 3, {}, "3", false},
        LayoutCase{"CharacterShardsAsACard", T::Currency, "shard:character", 12, 12, {"Generic"}, "12", true},
        LayoutCase{"OtherShardsAsTheRarityItem",
                   T::Currency,
                   "shard:other",
                   4,
                   4,
                   {"Generic", "Rarity"},
                   "4",
                   false},
        LayoutCase{"Rarity", T::Rarity, "Rarity_Common", 3, 3, {"Generic", "Rarity"}, "3", false}),
    [](const auto& info) { return info.param.name; });

// Runs four loads on one widget in a row: a card, a known id, an unknown id and an empty bundle.
// Each step relies on what the one before it left, so their order matters.
TEST_F(RewardLayoutTest, ALoadByIdRemovesEarlierCardsAndAnUnknownIdChangesNothingElse) {
    const std::string shard = Shard(true);
    ASSERT_FALSE(shard.empty());
    layout->LoadBundle(Bundle(T::Currency, shard, 12, 12));
    ASSERT_EQ(layout->otherRewards.size(), 1u);
    // Keeps a reference and not a raw pointer, because the reference turns false once the object
    // is destroyed and can then be tested.
    const engine::Ref<GameObject> card = layout->otherRewards[0];
    layout->LoadBundle("Bundle_Reward_Gold_Small", 0);
    // Gives the destruction a frame to take effect before the reference is checked.
    Frame();
    EXPECT_FALSE(card) << "the earlier card is destroyed";
    EXPECT_TRUE(layout->otherRewards.empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{"Gold"});
    layout->LoadBundle("Bundle_Nobody_Knows", 0);
    EXPECT_EQ(Shown(), std::vector<std::string>{"Gold"}) << "left as it was";
    // An empty bundle is treated differently from an unknown id: it is valid content with nothing
    // in it, so it clears the widget instead of leaving it alone.
    layout->LoadBundle(Online::Server::Models::BundleModel{});
    EXPECT_TRUE(Shown().empty()) << "an empty bundle shows nothing";
}

// The pass without premium, and gems for it when `gems` is set.
void WithoutPremium(nlohmann::json& game, int gems) {
    // Replaces the mission's active tracks with the free one alone. A gem count of 0 leaves the
    // fixture's own balance, so 0 means "unchanged" and not "no gems".
    for (nlohmann::json& mission : game["mp"]["aml"])
        if (mission["m"]["mid"] == "Mission_BattlePass_Goals_S1")
            mission["af"] = nlohmann::json::array({"Filter_None"});
    if (gems > 0) game["i"]["c_d"]["Currency_Gems"]["v"] = gems;
}

class BattlePassPurchaseTest : public BattlePassScreenTest {
public:
    // Opens the pass without premium and then the purchase popup from its buy button. The fixture
    // edit has to come before Boot, which loads the missions and the balance.
    void BootAndOpen(int gems) {
        EditFixture([gems](nlohmann::json& game) { WithoutPremium(game, gems); });
        Boot();
        // Must follow Boot, which sets an observer of its own for claims; in these tests the
        // requests of interest are purchases.
        server->SetRequestObserver([this](const standin::ApiRequest& request) {
            if (request.fullPath.ends_with("/game/purchase-shop-item-with-ingame-item")) ++purchases;
        });
        OpenPass();
        ASSERT_NE(Details(), nullptr);
        ASSERT_TRUE(Details()->activatePremium.Get()->activeSelf());
        ASSERT_FALSE(Details()->premiumPurchased.Get()->activeSelf());
        Tap(Details()->activatePremium.Get()->transform()->Find("BuyButton")->gameObject());
        Settled();
        ASSERT_TRUE(Menu()->IsOpen(UIPanel::BattlePassPurchase));
    }
    // Null once the popup has closed and dropped its contents, so code that runs after a purchase
    // has to check before reading from it.
    static BattlePassPurchaseContents* Contents() {
        return Menu()
            ->GetPanel<BattlePassPurchasePopupBehaviour>(UIPanel::BattlePassPurchase)
            ->contentsInstance.Get();
    }
    // Looks at the server's copy of the player and not the client's, so it proves that the
    // purchase was really granted. It is false as well when the player has no such pass.
    static bool StandinHasPremium(const standin::PlayerData& player) {
        for (const auto& mission : player.game().missionsProfile.activeMissionsList)
            if (mission.model && mission.model->id == "Mission_BattlePass_Goals_S1")
                return std::find(mission.activeFilters.begin(), mission.activeFilters.end(), kPremium) !=
                       mission.activeFilters.end();
        return false;
    }

    std::atomic<int> purchases{0};
};

TEST_F(BattlePassPurchaseTest, BuyingPremiumOpensTheTrackOnceAndClosesThePopup) {
    // 500 gems cover the price of 300, so the purchase goes straight through.
    BootAndOpen(500);
    auto analytics = RecordAnalytics();
    ASSERT_NE(Contents(), nullptr);
    ASSERT_NE(Contents()->premiumShopItem, nullptr);
    EXPECT_EQ(Contents()->premiumShopItem->id, "ShopItem_BattlePass_Goals_Premium");
    EXPECT_TRUE(Contents()->endsInText.Get()->gameObject()->activeSelf());
    Tap(Contents()->transform()->Find("BuyButton")->gameObject());
    // The popup may close itself when the purchase succeeds, so the null check comes first;
    // without it the predicate would read from contents that are gone.
    ASSERT_TRUE(RunUntil([] { return Contents() == nullptr || !Contents()->WaitingForPurchase(); }));
    Settled(60);
    EXPECT_EQ(purchases.load(), 1);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BattlePassPurchase));
    EXPECT_EQ(analytics->Count("buy_mission_battlepass_goals_s1"), 1);
    EXPECT_TRUE(StandinHasPremium(StandinPlayer()));
    // The missions were fetched again: the pass shows premium and its premium cells open.
    ASSERT_NE(Details(), nullptr);
    EXPECT_TRUE(Details()->premiumPurchased.Get()->activeSelf());
    EXPECT_FALSE(Details()->activatePremium.Get()->activeSelf());
    // The 250 XP was enough for this tier all along, so opening the track alone turns the cell
    // claimable.
    EXPECT_EQ(Cell(100, kPremium)->state, State::Unlocked_Enough_CanClaim);
}

// A buy that stops for lack of gems leaves the popup waiting with no result. The test then closes
// the popup and makes a different purchase, to show that its outcome is not taken for that of the
// pass.
TEST_F(BattlePassPurchaseTest, ARefusedBuyLeavesThePopupToALaterUnrelatedPurchase) {
    BootAndOpen(0);  // 85 gems against 300
    auto analytics = RecordAnalytics();
    Tap(Contents()->transform()->Find("BuyButton")->gameObject());
    Settled();
    EXPECT_EQ(purchases.load(), 0);
    EXPECT_TRUE(Contents()->WaitingForPurchase()) << "no outcome for a missing-currency start";
    // Closes the popup while it is still waiting, which is the moment at which it has to stop
    // listening for purchase results.
    Menu()->CloseAll();
    Settled();
    EXPECT_EQ(Menu()
                  ->GetPanel<BattlePassPurchasePopupBehaviour>(UIPanel::BattlePassPurchase)
                  ->contentsInstance.Get(),
              nullptr);
    Settled();
    // Some other purchase later: nothing of the pass reacts.
    const auto shop = Host()->ShopManager()->GetShopDataCache();
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> freeGems;
    // Looks through every shop section for an item that costs no gems, since the balance is too
    // low for the premium pass.
    for (const auto& [section, items] : shop->categories)
        for (const auto& item : items)
            if (item->id == "ShopItem_Free_Gems") freeGems = item;
    ASSERT_NE(freeGems, nullptr);
    PurchaseManager::instance()->StartPurchase(freeGems);
    // The purchase manager holds the current item until the purchase is over, so a null item marks
    // the end.
    ASSERT_TRUE(RunUntil([] { return PurchaseManager::instance()->CurrentPurchasingItem() == nullptr; }));
    Settled();
    // A listener left behind by the closed popup would show up here as a buy event for the pass,
    // although the item bought was a different one.
    EXPECT_EQ(analytics->Count("buy_mission_battlepass_goals_s1"), 0);
    EXPECT_EQ(SpinnerRequests(), 0);
    EXPECT_FALSE(StandinHasPremium(StandinPlayer()));
}

// The rules popup opens on top of the pass, so its back button must close the popup alone: its
// contents are dropped while the pass stays open underneath.
TEST_F(BattlePassScreenTest, TheRulesPopupClosesFromItsOwnButton) {
    Boot();
    OpenPass();
    Tap(Details()->transform()->Find("RulesButton")->gameObject());
    Settled();
    ASSERT_TRUE(Menu()->IsOpen(UIPanel::BattlePassRules));
    auto* rules = Menu()->GetPanel<BattlePassRulesPopupBehaviour>(UIPanel::BattlePassRules);
    ASSERT_NE(rules->backButton.Get(), nullptr);
    Tap(rules->backButton.Get()->gameObject());
    Settled();
    EXPECT_FALSE(Menu()->IsOpen(UIPanel::BattlePassRules));
    EXPECT_EQ(rules->newContents.Get(), nullptr);
    EXPECT_TRUE(Screen()->isOpen);
}

}  // namespace
}  // namespace battle_pass_screen_test
