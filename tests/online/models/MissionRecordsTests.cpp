// Missions and battle passes: the group rules, the XP and claim operations of an instance, its equality, the
// reward-track list that reading must not grow, and the keys and names on the wire.

#include <string>
#include <vector>

#include "online/models/MissionRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using Missions::MissionGroup;
using Missions::MissionGroupExtensions;
using Missions::MissionRewardFilterEnum;
using Missions::MissionSuperGroup;
using test_support::ReadFails;
using test_support::ReadOk;

// One row of expectations for a group: the name it is shown under and the super group it is
// counted in.
struct GroupCase {
    MissionGroup group;
    const char* name;
    MissionSuperGroup superGroup;
};

TEST(MissionGroupTest, NamesAndSuperGroups) {
    // Not every group has a short name: Group_None and Group_Battle_Pass answer with their full
    // names. The latter also has an unknown super group, although the groups with the BattlePass
    // prefix belong to SuperGroup_BattlePass. The value 25 has no name and gives its number as
    // text, yet it still lands in the battle pass super group, so a new number in that area is
    // grouped before it is named.
    const GroupCase cases[] = {
        {MissionGroup::Group_None, "Group_None", MissionSuperGroup::SuperGroup_Unknown},
        {MissionGroup::Group_Daily, "Daily", MissionSuperGroup::SuperGroup_Activities},
        {MissionGroup::Group_Weekly, "Weekly", MissionSuperGroup::SuperGroup_Activities},
        {MissionGroup::Group_Battle_Pass, "Group_Battle_Pass", MissionSuperGroup::SuperGroup_Unknown},
        {MissionGroup::Group_BattlePass_Goals, "Goals", MissionSuperGroup::SuperGroup_BattlePass},
        {MissionGroup::Group_BattlePass_XP, "XP", MissionSuperGroup::SuperGroup_BattlePass},
        {MissionGroup::Group_BattlePass_MamaBoom, "MamaBoom", MissionSuperGroup::SuperGroup_BattlePass},
        {MissionGroup::Group_BattlePass_Salma, "Salma", MissionSuperGroup::SuperGroup_BattlePass},
        {static_cast<MissionGroup>(25), "25", MissionSuperGroup::SuperGroup_BattlePass},
    };
    for (const GroupCase& c : cases) {
        EXPECT_EQ(MissionGroupExtensions::GetName(c.group), c.name);
        EXPECT_EQ(MissionGroupExtensions::GetSuperGroup(c.group), c.superGroup) << c.name;
    }
}

// Tasks worth 10, 20 and 30 XP, the first and third claimed; free rewards at 30 and 50 XP, premium at 40.
const char* const kInstance = R"({"mid":"instance-1","n":false,"c":false,
  "m":{"mid":"Mission_BattlePass_Goals_S1","g":"Group_BattlePass_Goals",
    "tl":{"1":{"tn":1,"tv1":5,"rwd":10},"2":{"tn":2,"tv1":5,"rwd":20},"3":{"tn":3,"tv1":1,"rwd":30}},
    "rl":{"Filter_None":[{"mrid":1,"xp":30,"b":"B1","f":"Filter_None"},{"mrid":2,"xp":50,"b":"B2","f":"Filter_None"}],
          "Filter_Battle_Pass":[{"mrid":11,"xp":40,"b":"B11","f":"Filter_Battle_Pass"}]}},
  "s":{"mid":"instance-1","tsl":[{"tn":1,"pv":5,"c":true},{"tn":2,"pv":5,"c":false},{"tn":3,"pv":1,"c":true}],"crl":[]},
  "rd":{"cst":"2025-03-10T00:00:00Z","cet":"2025-03-17T00:00:00Z"}})";

TEST(MissionInstanceTest, CurrentXpCountsClaimedTasksOnly) {
    const auto instance = ReadOk<MissionInstance>(kInstance);
    // Tasks 1 and 3 are claimed and give 10 + 30 = 40. Task 2 is finished but unclaimed, so its 20
    // XP do not count yet.
    EXPECT_EQ(instance.GetCurrentXp(), 40);
    // The maximum is the highest XP mark among the rewards of both tracks, here 50, and not the 60
    // XP that the tasks add up to.
    EXPECT_EQ(instance.GetMaxXp(), 50);
    // Without a model and a save there is nothing to add up, and the result is 0.
    EXPECT_EQ(MissionInstance{}.GetCurrentXp(), 0);
}

TEST(MissionInstanceTest, ClaimableRewardsFollowTheOpenTracks) {
    auto instance = ReadOk<MissionInstance>(kInstance);
    // With 40 XP the reward at 30 is reached and the one at 50 is not. Reward 11 needs exactly 40,
    // but its track is not among the active filters.
    EXPECT_EQ(instance.GetNotClaimedRewards(), std::vector<std::int32_t>{1});  // premium closed

    // Opening the premium track adds reward 11, which also shows that reaching the mark exactly is
    // enough.
    instance.activeFilters.push_back(MissionRewardFilterEnum::Filter_Battle_Pass);
    EXPECT_EQ(instance.GetNotClaimedRewards(), (std::vector<std::int32_t>{1, 11}));

    // A claimed reward drops out of the list, while the XP stay as they were, so 11 remains
    // claimable.
    instance.save->claimedRewardList.push_back(1);
    EXPECT_EQ(instance.GetNotClaimedRewards(), std::vector<std::int32_t>{11});

    // Without active filters even the free track is closed, since Filter_None has to be listed
    // like any other.
    instance.activeFilters.clear();
    EXPECT_TRUE(instance.GetNotClaimedRewards().empty());
}

TEST(MissionInstanceTest, DoneButUnclaimedTasks) {
    auto instance = ReadOk<MissionInstance>(kInstance);
    // The list holds task numbers, not positions. Tasks 1 and 3 also reached their targets but are
    // already claimed.
    EXPECT_EQ(instance.GetNotClaimedTasks(), std::vector<std::int32_t>{2});  // progress 5 of 5

    // Position 1 in the save list is task number 2. Its progress of 4 is now below the target of
    // 5, so it is no longer done.
    instance.save->taskSaveList[1].progressValue = 4;
    // The fields are task number, progress and claimed. Even a progress of 100 cannot count for
    // task 9, because the model holds no target to compare it with.
    instance.save->taskSaveList.push_back(TaskSave{9, 100, false});  // no such task: skipped
    EXPECT_TRUE(instance.GetNotClaimedTasks().empty());
}

TEST(MissionInstanceTest, ModelWithoutRewardsHasNoMaximumXp) {
    EXPECT_EQ(MissionModel{}.GetMaxXp(), 0);
    // The track exists but has no rewards, so the maximum over it must come out as 0, just as for
    // a model without tracks.
    const auto model = ReadOk<MissionModel>(R"({"rl":{"Filter_None":[]}})");
    EXPECT_EQ(model.GetMaxXp(), 0);
}

TEST(MissionInstanceTest, Equality) {
    // Both are read separately and hold their own save and window objects, so equality has to look
    // at the contents and not at the pointers.
    const auto a = ReadOk<MissionInstance>(kInstance);
    auto b = ReadOk<MissionInstance>(kInstance);
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(a.Equals(nullptr));

    // Filters and claimed rewards compare as sets.
    auto reordered = a;
    reordered.activeFilters = {MissionRewardFilterEnum::Filter_Battle_Pass,
                               MissionRewardFilterEnum::Filter_None};
    auto withBoth = a;
    withBoth.activeFilters = {MissionRewardFilterEnum::Filter_None,
                              MissionRewardFilterEnum::Filter_Battle_Pass};
    EXPECT_TRUE(reordered.Equals(&withBoth));
    // The single filter of a is contained in the other set, but that is not enough: the sets must
    // be the same.
    EXPECT_FALSE(a.Equals(&withBoth));

    // Extra task saves in the other one are not looked at; a missing or different one counts.
    b.save = std::make_shared<MissionSave>(*a.save);
    b.save->taskSaveList.push_back(TaskSave{4, 0, false});
    // Equals walks the task saves of the object it is called on, so it is not symmetric here: a
    // finds its three tasks in b, but b looks for task 4 in a and does not find it.
    EXPECT_TRUE(a.Equals(&b));
    EXPECT_FALSE(b.Equals(&a));
    b.save->taskSaveList[0].claimed = false;
    EXPECT_FALSE(a.Equals(&b));

    auto otherWindow = a;
    // Copying an instance copies the pointer to its window. Without this copy the later end time
    // would change a as well, and the two would still be equal.
    otherWindow.recurrentData = std::make_shared<RecurrentDataInstance>(*a.recurrentData);
    otherWindow.recurrentData->currentEndTime =
        otherWindow.recurrentData->currentEndTime + engine::TimeSpan::FromDays(1);
    EXPECT_FALSE(a.Equals(&otherWindow));

    auto seen = a;
    // The document has "n" set to false, so this flag is the one difference, and it counts.
    seen.isNew = true;
    EXPECT_FALSE(a.Equals(&seen));

    // An instance without window or save is compared, not dereferenced.
    MissionInstance bare;
    MissionInstance bareToo;
    // Two instances that both lack the window and the save are equal, so null matches null.
    EXPECT_TRUE(bare.Equals(&bareToo));
    EXPECT_FALSE(bare.Equals(&a));
}

TEST(MissionInstanceTest, ActiveFiltersDefaultAndReplacement) {
    EXPECT_EQ(MissionInstance{}.activeFilters, ActiveFilterList{MissionRewardFilterEnum::Filter_None});
    EXPECT_EQ(ReadOk<MissionInstance>(R"({"mid":"x"})").activeFilters,
              ActiveFilterList{MissionRewardFilterEnum::Filter_None});

    // A document's list replaces the default instead of being appended to it.
    EXPECT_EQ(ReadOk<MissionInstance>(R"({"af":["Filter_Battle_Pass"]})").activeFilters,
              ActiveFilterList{MissionRewardFilterEnum::Filter_Battle_Pass});
    // Names are matched without regard to case and may be mixed with numbers; 2 is
    // Filter_Battle_Pass.
    EXPECT_EQ(ReadOk<MissionInstance>(R"({"af":["filter_none",2]})").activeFilters,
              (ActiveFilterList{MissionRewardFilterEnum::Filter_None,
                                MissionRewardFilterEnum::Filter_Battle_Pass}));
    // An empty list is kept as it is and does not bring the default back. Such an instance has no
    // claimable rewards, as the test of the tracks shows.
    EXPECT_TRUE(ReadOk<MissionInstance>(R"({"af":[]})").activeFilters.empty());
    // One unknown name fails the whole document; the entry is not skipped.
    ReadFails<MissionInstance>(R"({"af":["Filter_Gold"]})");
}

TEST(MissionInstanceTest, ReadingTwiceKeepsOneFilter) {
    MissionInstance instance;
    // The second read goes into an object that already holds a filter. A reader that appended
    // would end up with two, and the list would grow with each read.
    ASSERT_TRUE(json::Read(R"({"af":["Filter_None"]})", instance));
    ASSERT_TRUE(json::Read(R"({"af":["Filter_None"]})", instance));
    EXPECT_EQ(instance.activeFilters, ActiveFilterList{MissionRewardFilterEnum::Filter_None});

    // And a profile that goes through write and read again keeps its filters as they were.
    MissionProfile profile;
    // Mission "a" brings its own filters and "b" has none, so both the replaced and the default
    // list go through the round trip.
    ASSERT_TRUE(json::Read(R"({"aml":[{"mid":"a","af":["Filter_None","Filter_Battle_Pass"]},{"mid":"b"}]})",
                           profile));
    const std::string written = json::Write(profile);
    const auto again = ReadOk<MissionProfile>(written);
    // Comparing the two written texts would reveal any filter added while reading, in either
    // mission.
    EXPECT_EQ(json::Write(again), written);
    EXPECT_EQ(again.activeMissionsList.at(0).activeFilters.size(), 2u);
    EXPECT_EQ(again.activeMissionsList.at(1).activeFilters,
              ActiveFilterList{MissionRewardFilterEnum::Filter_None});
    EXPECT_NE(written.find(R"("af":["Filter_None","Filter_Battle_Pass"])"), std::string::npos) << written;
}

TEST(MissionRecordsTest, ModelDefaultsAndNamesOnTheWire) {
    const MissionModel model;
    EXPECT_TRUE(model.active);
    EXPECT_EQ(model.group, MissionGroup::Group_None);
    EXPECT_EQ(model.premiumBundleId, "Bundle_BattlePass_Goals_Premium");
    const TaskModel task;
    EXPECT_EQ(task.rewardBundle, "Bundle_Career_Common_Bag");
    EXPECT_EQ(task.value2, "");
    EXPECT_EQ(TaskPrototype{}.title, "Task Title");
    EXPECT_TRUE(MissionInstance{}.isNew);

    // The model carries its base's request id; enumerations travel by name, also as map keys.
    const auto parsed =
        ReadOk<MissionModel>(R"({"rqid":"r-1","mid":"M","g":"group_weekly","rd":"Repeat_1_week",
        "tl":{"2":{"tn":2,"pt":{"tid":"TaskType_Win_X_Matches_With_Y_Character","ic":1,"tl":"T","t":"P","ts":"S"},
        "tv1":3,"tv2":"Fox_Hybrid","tp2":"Fox_Hybrid_NAME","tsp2":"Fox_Hybrid_NAME_ONE","rwd":60,"rb":""}},
        "rl":{"2":[{"mrid":5,"xp":10,"b":"B","f":2}]}})");
    // The request id comes from the base type and is read from the same flat object as the model's
    // own keys.
    EXPECT_EQ(parsed.requestId, "r-1");
    EXPECT_EQ(parsed.group, MissionGroup::Group_Weekly);
    const TaskModel& read = parsed.taskDictionary.at(2);
    EXPECT_EQ(read.prototype->id, Missions::TaskTypeEnum::TaskType_Win_X_Matches_With_Y_Character);
    // The document gives "ic" as the number 1, and it maps to this enumerator.
    EXPECT_EQ(read.prototype->incrementFunction,
              Missions::IncrementFunctionEnum::INCREMENT_X_WITH_RESTRICTION_Y);
    EXPECT_EQ(read.textSingleParam2, "Fox_Hybrid_NAME_ONE");
    // An explicit empty string replaces the default bundle; the default applies when "rb" is
    // absent.
    EXPECT_EQ(read.rewardBundle, "");
    // The map key was the text "2", so a number is accepted as an enumeration key too.
    ASSERT_TRUE(parsed.rewardLists.contains(MissionRewardFilterEnum::Filter_Battle_Pass));

    const nlohmann::json written = test_support::Written(parsed);
    // Whatever form was read, the declared name is written: "group_weekly" becomes "Group_Weekly",
    // and below, the numbers 1 and 2 become names as well, including the key of the reward list.
    EXPECT_EQ(written["g"], "Group_Weekly");
    EXPECT_EQ(written["tl"]["2"]["pt"]["tid"], "TaskType_Win_X_Matches_With_Y_Character");
    EXPECT_EQ(written["tl"]["2"]["pt"]["ic"], "INCREMENT_X_WITH_RESTRICTION_Y");
    EXPECT_TRUE(written["rl"].contains("Filter_Battle_Pass"));
    EXPECT_EQ(written["rl"]["Filter_Battle_Pass"][0]["f"], "Filter_Battle_Pass");

    const auto config =
        ReadOk<MissionConfig>(R"({"tp":{"TaskType_Open_X_Bags":{"tid":"TaskType_Open_X_Bags"}}})");
    EXPECT_EQ(config.taskPrototypes.at(Missions::TaskTypeEnum::TaskType_Open_X_Bags).title, "Task Title");
    // Besides the title, the missing "ic" is filled in as INCREMENT_X, and the empty "mm" map is
    // written and not left out.
    EXPECT_EQ(json::Write(config),
              R"({"tp":{"TaskType_Open_X_Bags":{"tid":"TaskType_Open_X_Bags","ic":"INCREMENT_X",)"
              R"("tl":"Task Title","t":"","ts":""}},"mm":{}})");
}

TEST(MissionRecordsTest, RequestAndResultBodies) {
    ClaimTaskRequest claimTask;
    claimTask.missionId = "instance-1";
    claimTask.taskNumber = 2;
    // The mission id travels as "ms" in these requests, not as "mid" as in the instance itself.
    // The unset request id is written as an empty string.
    EXPECT_EQ(json::Write(claimTask), R"({"rqid":"","ms":"instance-1","tn":2})");

    ClaimMissionRewardRequest claimReward;
    claimReward.missionId = "instance-1";
    claimReward.rewardId = 11;
    EXPECT_EQ(json::Write(claimReward), R"({"rqid":"","ms":"instance-1","r":11})");

    RemoveMissionRequest remove;
    remove.missionId = "instance-2";
    EXPECT_EQ(json::Write(remove), R"({"rqid":"","ms":"instance-2"})");

    // These three are written without setting anything, so the bodies pin the defaults: one "Day",
    // the task type TaskType_Play_X_Matches and the group Group_None.
    EXPECT_EQ(json::Write(MissionAdvanceTimeRequest{}), R"({"rqid":"","u":"Day","r":1})");
    EXPECT_EQ(json::Write(ProgressTaskRequest{}),
              R"({"rqid":"","tt":"TaskType_Play_X_Matches","p1":0,"p2":""})");
    EXPECT_EQ(json::Write(MissionGroupRequest{}), R"({"rqid":"","mg":"Group_None"})");

    // "cr" appears twice, as the key of the rewards object and again as a key inside it.
    const auto result = ReadOk<ClaimMissionResult>(R"({"up":{"aid":"player-1"},"cr":{"cr":[]}})");
    ASSERT_NE(result.userProfile, nullptr);
    EXPECT_EQ(result.userProfile->azure_id, "player-1");
    ASSERT_NE(result.currencyRewards, nullptr);

    const auto list = ReadOk<MissionList>(R"({"m_l":[{"mid":"A"},{"mid":"B"}]})");
    EXPECT_EQ(list.missionList.size(), 2u);
    EXPECT_EQ(ReadOk<TaskValuePrototype>(R"({"tvt":"character"})").type, "character");
}

}  // namespace
