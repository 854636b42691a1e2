#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "frame/ui/IMissionButtonSource.h"
#include "meta/progress/MissionManager.h"
#include "online/AzureSdk.h"
#include "online/session/AzureOnlineManager.h"
#include "support/EconomyTestSupport.h"

namespace economy_test {
namespace {

using Online::Server::Models::MissionInstance;

// The returning player's missions: the daily one (task 1 claimed, task 2 done and open, task 3 short of its
// target; it claims its rewards by itself), the weekly one (one reward, no XP yet) and the goals battle pass
// (reward 1 claimed).
class MissionTest : public EconomyE2E {
public:
    static MissionManager* Missions() { return Host()->MissionManager(); }
    // Turns a call's result into yes or no: a null payload means the call was refused. It is
    // public because the lambdas of the case table use it from outside the class.
    template <class T>
    bool Answered(engine::Task<std::shared_ptr<T>> task) {
        return Await(std::move(task)) != nullptr;
    }

protected:
    void WatchChanges() {
        MissionManager::MissionProgressChanged.Register(
            EmptyVoidDelegate::Callback::Keyed(&changes, [this] { ++changes; }));
    }
    // The event is static and its callback captures this fixture, so the callback must not stay
    // registered after the test.
    void TearDown() override {
        MissionManager::MissionProgressChanged.UnregisterAll();
        EconomyE2E::TearDown();
    }
    // The mirror, compared mission by mission with the server's own records.
    static bool SameMissions(const std::vector<MissionInstance>& a, const std::vector<MissionInstance>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!a[i].Equals(&b[i])) return false;
        return true;
    }
    static std::vector<std::string> Ids(const std::vector<MissionInstance>& missions) {
        std::vector<std::string> ids;
        // A mission without a model gives an empty id instead of being skipped, so positions and
        // length still match the list.
        for (const MissionInstance& mission : missions) ids.push_back(mission.model ? mission.model->id : "");
        return ids;
    }

    int changes = 0;
};

// The menu's missions button reads the hub's mission manager: installed while it lives, with the groups of
// the active missions, and told when they change.
TEST_F(MissionTest, TheMissionsButtonReadsTheManagersMissions) {
    int told = 0;
    // Registered before the menu is reached; later, the event of the first load would already have
    // passed.
    IMissionButtonSource::MissionProgressChanged.Register(
        EmptyVoidDelegate::Callback::Keyed(&told, [&told] { ++told; }));
    ReachMenu();
    const IMissionButtonSource* source = IMissionButtonSource::Current();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->IsLoaded());
    EXPECT_EQ(source->CareerRatingTooLow(), Missions()->CareerRatingTooLow);
    // A name before :: is looked up among namespaces and types alone, so the fixture's Missions()
    // function does not hide the Missions namespace here.
    std::vector<Missions::MissionGroup> groups;
    for (const MissionInstance& mission : Missions()->ActiveMissions())
        if (mission.model) groups.push_back(mission.model->group);
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(source->ActiveMissionGroups(), groups);
    EXPECT_GE(told, 1) << "the button hears the first load";
    // The callback writes to a local of this test, so it is removed before that local goes out of
    // scope.
    IMissionButtonSource::MissionProgressChanged.UnregisterAll();
}

// For a refused call missionsAfter is the unchanged list; its order is compared as well.
struct MissionCallCase {
    std::string name;
    std::function<bool(MissionTest&)> call;
    bool answered;
    std::vector<std::string> missionsAfter;
};

void PrintTo(const MissionCallCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionCallTest : public MissionTest, public ::testing::WithParamInterface<MissionCallCase> {};

TEST_P(MissionCallTest, HandsBackThePayloadAndKeepsTheMirrorInStep) {
    const MissionCallCase& c = GetParam();
    ReachMenu();
    ASSERT_TRUE(Missions()->IsLoaded);
    // A copy taken before the call, so a refused call can be checked for changes in content and
    // not just in ids.
    const std::vector<MissionInstance> before = Missions()->ActiveMissions();
    WatchChanges();

    EXPECT_EQ(c.call(*this), c.answered);
    EXPECT_EQ(Ids(Missions()->ActiveMissions()), c.missionsAfter);
    // Compares full contents with the server, since a claim can alter progress while the ids stay
    // the same.
    EXPECT_TRUE(SameMissions(Missions()->ActiveMissions(),
                             StandinPlayer().game().missionsProfile.activeMissionsList));
    // A successful call announces itself exactly once; a refused one must stay silent so that
    // screens do not redraw for nothing.
    EXPECT_EQ(changes, c.answered ? 1 : 0);
    if (!c.answered) {
        EXPECT_TRUE(SameMissions(Missions()->ActiveMissions(), before));
    }
    EXPECT_TRUE(PopupTexts().empty()) << "the screen decides what to show";
}

// Ids in the order the manager holds them. Removing the weekly mission closes the gap and leaves
// the other two in this order.
const std::vector<std::string> kAll = {"Mission_Daily_1", "Mission_Weekly_1", "Mission_BattlePass_Goals_S1"};

INSTANTIATE_TEST_SUITE_P(
    Calls, MissionCallTest,
    ::testing::Values(
        MissionCallCase{"ADoneTask",
                        [](MissionTest& t) {
                            return t.Answered(MissionTest::Missions()->ClaimTask("Mission_Daily_1", 2));
                        },
                        true, kAll},
        MissionCallCase{"ATaskShortOfItsTarget",
                        [](MissionTest& t) {
                            return t.Answered(MissionTest::Missions()->ClaimTask("Mission_Daily_1", 3));
                        },
                        false, kAll},
        MissionCallCase{"AClaimedTask",
                        [](MissionTest& t) {
                            return t.Answered(MissionTest::Missions()->ClaimTask("Mission_Daily_1", 1));
                        },
                        false, kAll},
        MissionCallCase{
            "AnUnknownMission",
            [](MissionTest& t) { return t.Answered(MissionTest::Missions()->ClaimTask("Mission_Nope", 1)); },
            false, kAll},
        MissionCallCase{"AClaimedReward",
                        [](MissionTest& t) {
                            return t.Answered(MissionTest::Missions()->ClaimMissionReward(
                                "Mission_BattlePass_Goals_S1", 1));
                        },
                        false, kAll},
        MissionCallCase{"ARemovedMission",
                        [](MissionTest& t) {
                            return t.Answered(MissionTest::Missions()->RemoveMission("Mission_Weekly_1"));
                        },
                        true,
                        {"Mission_Daily_1", "Mission_BattlePass_Goals_S1"}},
        MissionCallCase{"AOneRewardMissionShortOfItsXp",
                        [](MissionTest& t) {
                            return t.Answered(
                                MissionTest::Missions()->ClaimRemoveOneRewardMission("Mission_Weekly_1"));
                        },
                        false, kAll},
        MissionCallCase{"AMissionOfSeveralRewardsClaimedAsOne",
                        [](MissionTest& t) {
                            return t.Answered(
                                MissionTest::Missions()->ClaimRemoveOneRewardMission("Mission_Daily_1"));
                        },
                        false, kAll}),
    [](const ::testing::TestParamInfo<MissionCallCase>& info) { return info.param.name; });

// Follows one claim through to its rewards: task 2 brings the daily mission to 30 XP, that reaches
// reward 1, and the mission claims the reward by itself, which raises the gold. A second claim of
// the same task must then change nothing.
TEST_F(MissionTest, ATaskIsClaimedOnceForItsXpAndRewards) {
    ReachMenu();
    WatchChanges();
    const std::int32_t gold = StandinAmount("Currency_Gold");
    const std::shared_ptr<MissionManager::ClaimMissionResult> claimed =
        Await(Missions()->ClaimTask("Mission_Daily_1", 2));
    ASSERT_TRUE(claimed);
    ASSERT_TRUE(claimed->currencyRewards);
    EXPECT_FALSE(claimed->currencyRewards->currencyRewards.empty());
    const std::shared_ptr<MissionInstance> daily = Missions()->GetMissionById("Mission_Daily_1");
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->GetCurrentXp(), 30);
    // Task 3 is still unclaimed but short of its target, so it does not appear; the list holds
    // finished tasks that wait to be claimed.
    EXPECT_EQ(daily->GetNotClaimedTasks(), std::vector<std::int32_t>{});
    EXPECT_EQ(daily->save->claimedRewardList, std::vector<std::int32_t>{1}) << "30 XP reach the first reward";
    EXPECT_GT(StandinAmount("Currency_Gold"), gold);
    ExpectWalletsAgree();
    EXPECT_EQ(changes, 1);

    const std::vector<MissionInstance> after = Missions()->ActiveMissions();
    // The repeat gives null, and the checks below show the mirror, the counter and the wallets as
    // the first claim left them.
    EXPECT_EQ(Await(Missions()->ClaimTask("Mission_Daily_1", 2)), nullptr);
    EXPECT_TRUE(SameMissions(Missions()->ActiveMissions(), after));
    EXPECT_EQ(changes, 1);
    ExpectWalletsAgree();
    EXPECT_TRUE(PopupTexts().empty());
}

TEST_F(MissionTest, ARefreshAfterTheDailyWindowAnnouncesTheChangeOnceAndAnEqualOneNot) {
    ReachMenu();
    WatchChanges();
    // The daily mission keeps its model id from one day to the next, so the instance id is what
    // tells the old one from the new.
    const std::string oldDaily = Missions()->GetMissionById("Mission_Daily_1")->instanceId;
    clock->Advance(engine::TimeSpan::FromHours(12.5));  // past midnight: a new daily window
    ASSERT_TRUE(Await(Missions()->RequestRefreshMissionProfile()));
    EXPECT_EQ(changes, 1);
    const std::shared_ptr<MissionInstance> daily = Missions()->GetMissionById("Mission_Daily_1");
    ASSERT_TRUE(daily);
    EXPECT_NE(daily->instanceId, oldDaily);
    EXPECT_EQ(daily->GetCurrentXp(), 0);

    // The same missions again: no event, yet the rating gate is looked at again.
    CachedGame().arenaProfile.maxCareerPoints = 0;
    // The flag is a stored result: lowering the points in the cached profile does not move it
    // until the refresh below evaluates the gate again.
    EXPECT_FALSE(Missions()->CareerRatingTooLow);
    ASSERT_TRUE(Await(Missions()->RequestRefreshMissionProfile()));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Missions()->CareerRatingTooLow) << "0 career points against 5";
}

// Looks missions up by group and by id. The player has a mission in the goals group but none in
// the XP group, and both lookups answer a miss with null.
TEST_F(MissionTest, TheGroupLookupTakesTheEarlierMission) {
    ReachMenu();
    const std::shared_ptr<MissionInstance> bp = Missions()->GetLastMissionByGroupId(
        static_cast<std::int32_t>(::Missions::MissionGroup::Group_BattlePass_Goals));
    ASSERT_TRUE(bp);
    EXPECT_EQ(bp->model->id, "Mission_BattlePass_Goals_S1");
    EXPECT_EQ(Missions()->GetLastMissionByGroupId(
                  static_cast<std::int32_t>(::Missions::MissionGroup::Group_BattlePass_XP)),
              nullptr);
    EXPECT_EQ(Missions()->GetMissionById("Mission_Nope"), nullptr);
}

// careerPoints is written into the cached profile, and configuration tells whether the game
// configuration stays loaded while the gate is evaluated.
struct RatingCase {
    std::string name;
    std::int64_t careerPoints;
    bool configuration;
    bool tooLow;
};

void PrintTo(const RatingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissionRatingTest : public MissionTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(MissionRatingTest, GatesMissionsOnlyWithTheConfigurationLoaded) {
    const RatingCase& c = GetParam();
    ReachMenu();
    const std::shared_ptr<AzureSdk> sdk = AzureOnlineManager::instance()->SDK();
    // Held so that it can be put back at the end; a case may clear the cache in between.
    const auto config = sdk->GameConfigCache();
    CachedGame().arenaProfile.maxCareerPoints = c.careerPoints;
    if (!c.configuration) sdk->SetGameConfigCache(nullptr);
    // Evaluates the gate again after the points and configuration were changed by hand. The stored
    // flag and the direct check must then agree.
    Missions()->OnProfileRefresh();
    EXPECT_EQ(Missions()->CareerRatingTooLow, c.tooLow);
    EXPECT_EQ(Missions()->CheckRatingTooLow(), c.tooLow);
    sdk->SetGameConfigCache(config);
}

// The gate is 5 and the comparison is strict: 4 is too low, 5 passes. Without a configuration
// there is no gate to compare with, so even 0 points are not too low.
INSTANTIATE_TEST_SUITE_P(Ratings, MissionRatingTest,
                         ::testing::Values(RatingCase{"BelowTheGate", 4, true, true},
                                           RatingCase{"AtTheGate", 5, true, false},
                                           RatingCase{"WellAbove", 25, true, false},
                                           RatingCase{"BelowWithoutConfiguration", 0, false, false}),
                         [](const ::testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

}  // namespace
}  // namespace economy_test
