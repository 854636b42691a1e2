#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"
#include "online/json/JsonEnum.h"
#include "online/models/TimerRecords.h"
#include "online/models/WireBases.h"

// Missions (sets of tasks claimed for XP, with reward tracks), the battle passes that are missions of their
// own groups, the player's mission instances, and the mission claim bodies. Every enumeration here travels by
// name, also as a map key.

namespace Missions {

enum class MissionGroup : std::int32_t {
    Group_None = 0,
    Group_Daily = 1,
    Group_Weekly = 2,
    Group_Battle_Pass = 3,
    Group_BattlePass_Goals = 4,
    Group_BattlePass_XP = 5,
    Group_BattlePass_MamaBoom = 6,
    Group_BattlePass_Mateo = 7,
    Group_BattlePass_Anna = 8,
    Group_BattlePass_Liam = 9,
    Group_BattlePass_Knight = 10,
    Group_BattlePass_Shadow = 11,
    Group_BattlePass_Blocky = 12,
    Group_BattlePass_Chicken = 13,
    Group_BattlePass_Kobb = 14,
    Group_BattlePass_Rois = 15,
    Group_BattlePass_Enisa = 16,
    Group_BattlePass_Dash = 17,
    Group_BattlePass_Lars = 18,
    Group_BattlePass_Salma = 19,
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::MissionGroup> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::MissionGroup, std::string_view>, 20> names{{
        {Missions::MissionGroup::Group_None, "Group_None"},
        {Missions::MissionGroup::Group_Daily, "Group_Daily"},
        {Missions::MissionGroup::Group_Weekly, "Group_Weekly"},
        {Missions::MissionGroup::Group_Battle_Pass, "Group_Battle_Pass"},
        {Missions::MissionGroup::Group_BattlePass_Goals, "Group_BattlePass_Goals"},
        {Missions::MissionGroup::Group_BattlePass_XP, "Group_BattlePass_XP"},
        {Missions::MissionGroup::Group_BattlePass_MamaBoom, "Group_BattlePass_MamaBoom"},
        {Missions::MissionGroup::Group_BattlePass_Mateo, "Group_BattlePass_Mateo"},
        {Missions::MissionGroup::Group_BattlePass_Anna, "Group_BattlePass_Anna"},
        {Missions::MissionGroup::Group_BattlePass_Liam, "Group_BattlePass_Liam"},
        {Missions::MissionGroup::Group_BattlePass_Knight, "Group_BattlePass_Knight"},
        {Missions::MissionGroup::Group_BattlePass_Shadow, "Group_BattlePass_Shadow"},
        {Missions::MissionGroup::Group_BattlePass_Blocky, "Group_BattlePass_Blocky"},
        {Missions::MissionGroup::Group_BattlePass_Chicken, "Group_BattlePass_Chicken"},
        {Missions::MissionGroup::Group_BattlePass_Kobb, "Group_BattlePass_Kobb"},
        {Missions::MissionGroup::Group_BattlePass_Rois, "Group_BattlePass_Rois"},
        {Missions::MissionGroup::Group_BattlePass_Enisa, "Group_BattlePass_Enisa"},
        {Missions::MissionGroup::Group_BattlePass_Dash, "Group_BattlePass_Dash"},
        {Missions::MissionGroup::Group_BattlePass_Lars, "Group_BattlePass_Lars"},
        {Missions::MissionGroup::Group_BattlePass_Salma, "Group_BattlePass_Salma"},
    }};
};

namespace Missions {

enum class MissionSuperGroup : std::int32_t {
    SuperGroup_Unknown = 0,
    SuperGroup_Activities = 1,
    SuperGroup_BattlePass = 2,
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::MissionSuperGroup> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::MissionSuperGroup, std::string_view>, 3> names{{
        {Missions::MissionSuperGroup::SuperGroup_Unknown, "SuperGroup_Unknown"},
        {Missions::MissionSuperGroup::SuperGroup_Activities, "SuperGroup_Activities"},
        {Missions::MissionSuperGroup::SuperGroup_BattlePass, "SuperGroup_BattlePass"},
    }};
};

namespace Missions {

// The reward tracks of a mission.
enum class MissionRewardFilterEnum : std::int32_t {
    Filter_None = 0,  // the free track
    Filter_Ads = 1,
    Filter_Battle_Pass = 2,  // the premium track
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::MissionRewardFilterEnum> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::MissionRewardFilterEnum, std::string_view>, 3> names{{
        {Missions::MissionRewardFilterEnum::Filter_None, "Filter_None"},
        {Missions::MissionRewardFilterEnum::Filter_Ads, "Filter_Ads"},
        {Missions::MissionRewardFilterEnum::Filter_Battle_Pass, "Filter_Battle_Pass"},
    }};
};

namespace Missions {

enum class IncrementFunctionEnum : std::int32_t {
    INCREMENT_X = 0,
    INCREMENT_X_WITH_RESTRICTION_Y = 1,
    COMPLETE_WITH_EXACT_X = 2,
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::IncrementFunctionEnum> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::IncrementFunctionEnum, std::string_view>, 3> names{{
        {Missions::IncrementFunctionEnum::INCREMENT_X, "INCREMENT_X"},
        {Missions::IncrementFunctionEnum::INCREMENT_X_WITH_RESTRICTION_Y, "INCREMENT_X_WITH_RESTRICTION_Y"},
        {Missions::IncrementFunctionEnum::COMPLETE_WITH_EXACT_X, "COMPLETE_WITH_EXACT_X"},
    }};
};

namespace Missions {

// X is the task's value1, Y its second parameter.
enum class TaskTypeEnum : std::int32_t {
    TaskType_Play_X_Matches = 0,
    TaskType_Play_X_Tournament_Matches = 1,
    TaskType_Win_X_Matches = 2,
    TaskType_Win_X_Tournament_Matches = 3,
    TaskType_Win_X_Matches_In_Minute = 4,
    TaskType_Win_X_Matches_With_Y_Character = 5,
    TaskType_Win_X_Matches_Against_Y_Character = 6,
    TaskType_Win_X_Matches_With_Y_Item = 7,
    TaskType_Score_X_Goals = 8,
    TaskType_Score_X_Awesome_Goals = 9,
    TaskType_Score_X_Goals_With_Y_Character = 10,
    TaskType_Score_X_Goals_Wall = 11,
    TaskType_Gain_X_XP = 12,
    TaskType_Earn_X_Career_Points = 13,
    TaskType_Open_X_Bags = 14,
    TaskType_Open_X_Free_Bags = 15,
    TaskType_Buy_X_Items = 16,
    TaskType_SpeedUp_X_Timers = 17,
    TaskType_Claim_X_Career_Rewards = 18,
    TaskType_Upgrade_X_Characters = 19,
    TaskType_Upgrade_X_Items = 20,
    TaskType_Upgrade_X_Characters_Of_Y_Type = 21,
    TaskType_Upgrade_X_Items_Of_Y_Type = 22,
    TaskType_Equip_X_Characters = 23,
    TaskType_Equip_X_Items = 24,
    TaskType_Equip_X_Characters_Of_Y_Type = 25,
    TaskType_Equip_X_Items_Of_Y_Type = 26,
    TaskType_Upgrade_X_Characters_Items = 27,
    TaskType_Spend_X_Currency_Of_Y_Type = 28,
    TaskType_Earn_X_Currency_Of_Y_Type = 29,
    TaskType_Complete_X_Tasks_Of_Group_Y = 30,
    TaskType_Complete_X_Missions_Of_Group_Y = 31,
    TaskType_Save_X_Dive_Goals = 32,
    TaskType_Score_X_Fast_Goals = 33,
    TaskType_Win_X_DailyChallenge_Matches = 34,
};

}  // namespace Missions

template <>
struct json::EnumNames<Missions::TaskTypeEnum> {
    static constexpr bool byName = true;
    static constexpr std::array<std::pair<Missions::TaskTypeEnum, std::string_view>, 35> names{{
        {Missions::TaskTypeEnum::TaskType_Play_X_Matches, "TaskType_Play_X_Matches"},
        {Missions::TaskTypeEnum::TaskType_Play_X_Tournament_Matches, "TaskType_Play_X_Tournament_Matches"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Matches, "TaskType_Win_X_Matches"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Tournament_Matches, "TaskType_Win_X_Tournament_Matches"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Matches_In_Minute, "TaskType_Win_X_Matches_In_Minute"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Matches_With_Y_Character,
         "TaskType_Win_X_Matches_With_Y_Character"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Matches_Against_Y_Character,
         "TaskType_Win_X_Matches_Against_Y_Character"},
        {Missions::TaskTypeEnum::TaskType_Win_X_Matches_With_Y_Item, "TaskType_Win_X_Matches_With_Y_Item"},
        {Missions::TaskTypeEnum::TaskType_Score_X_Goals, "TaskType_Score_X_Goals"},
        {Missions::TaskTypeEnum::TaskType_Score_X_Awesome_Goals, "TaskType_Score_X_Awesome_Goals"},
        {Missions::TaskTypeEnum::TaskType_Score_X_Goals_With_Y_Character,
         "TaskType_Score_X_Goals_With_Y_Character"},
        {Missions::TaskTypeEnum::TaskType_Score_X_Goals_Wall, "TaskType_Score_X_Goals_Wall"},
        {Missions::TaskTypeEnum::TaskType_Gain_X_XP, "TaskType_Gain_X_XP"},
        {Missions::TaskTypeEnum::TaskType_Earn_X_Career_Points, "TaskType_Earn_X_Career_Points"},
        {Missions::TaskTypeEnum::TaskType_Open_X_Bags, "TaskType_Open_X_Bags"},
        {Missions::TaskTypeEnum::TaskType_Open_X_Free_Bags, "TaskType_Open_X_Free_Bags"},
        {Missions::TaskTypeEnum::TaskType_Buy_X_Items, "TaskType_Buy_X_Items"},
        {Missions::TaskTypeEnum::TaskType_SpeedUp_X_Timers, "TaskType_SpeedUp_X_Timers"},
        {Missions::TaskTypeEnum::TaskType_Claim_X_Career_Rewards, "TaskType_Claim_X_Career_Rewards"},
        {Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters, "TaskType_Upgrade_X_Characters"},
        {Missions::TaskTypeEnum::TaskType_Upgrade_X_Items, "TaskType_Upgrade_X_Items"},
        {Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters_Of_Y_Type,
         "TaskType_Upgrade_X_Characters_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Upgrade_X_Items_Of_Y_Type, "TaskType_Upgrade_X_Items_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Equip_X_Characters, "TaskType_Equip_X_Characters"},
        {Missions::TaskTypeEnum::TaskType_Equip_X_Items, "TaskType_Equip_X_Items"},
        {Missions::TaskTypeEnum::TaskType_Equip_X_Characters_Of_Y_Type,
         "TaskType_Equip_X_Characters_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Equip_X_Items_Of_Y_Type, "TaskType_Equip_X_Items_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Upgrade_X_Characters_Items, "TaskType_Upgrade_X_Characters_Items"},
        {Missions::TaskTypeEnum::TaskType_Spend_X_Currency_Of_Y_Type, "TaskType_Spend_X_Currency_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Earn_X_Currency_Of_Y_Type, "TaskType_Earn_X_Currency_Of_Y_Type"},
        {Missions::TaskTypeEnum::TaskType_Complete_X_Tasks_Of_Group_Y,
         "TaskType_Complete_X_Tasks_Of_Group_Y"},
        {Missions::TaskTypeEnum::TaskType_Complete_X_Missions_Of_Group_Y,
         "TaskType_Complete_X_Missions_Of_Group_Y"},
        {Missions::TaskTypeEnum::TaskType_Save_X_Dive_Goals, "TaskType_Save_X_Dive_Goals"},
        {Missions::TaskTypeEnum::TaskType_Score_X_Fast_Goals, "TaskType_Score_X_Fast_Goals"},
        {Missions::TaskTypeEnum::TaskType_Win_X_DailyChallenge_Matches,
         "TaskType_Win_X_DailyChallenge_Matches"},
    }};
};

namespace Missions {

class MissionGroupExtensions {
public:
    // The group's short name: "Daily", "Weekly", "Goals", "XP", ...; Group_None and Group_Battle_Pass keep
    // their full names, and a value outside the enumeration gives its number.
    static std::string GetName(MissionGroup group);
    // Values outside the enumeration count as battle-pass groups.
    static MissionSuperGroup GetSuperGroup(MissionGroup group);
};

}  // namespace Missions

namespace Online::Server::Models {

struct UserProfile;      // ProfileRecords.h
struct CurrencyRewards;  // RequestRecords.h

// Configuration records.

// The kind of a task and its texts.
struct TaskPrototype {
    Missions::TaskTypeEnum id{};                          // "tid"
    Missions::IncrementFunctionEnum incrementFunction{};  // "ic"
    std::string title = "Task Title";                     // "tl": text id
    std::string text;                                     // "t": text id of the plural description
    std::string textSingle;                               // "ts": text id of the singular description
    static const json::Schema& JsonSchema();
};

struct TaskModel {
    std::int32_t number = 0;                                // "tn": unique in the mission
    std::shared_ptr<TaskPrototype> prototype;               // "pt"
    std::int32_t value1 = 0;                                // "tv1": target amount X
    std::string value2;                                     // "tv2": second parameter Y as data
    std::string textParam2;                                 // "tp2": Y for the plural text
    std::string textSingleParam2;                           // "tsp2": Y for the singular text
    std::int32_t rewardXp = 0;                              // "rwd"
    std::string rewardBundle = "Bundle_Career_Common_Bag";  // "rb": empty shows no reward
    static const json::Schema& JsonSchema();
};

// One step of a reward track.
struct MissionRewardModel {
    std::int32_t id = 0;                         // "mrid": sent as rewardId of the claim
    std::int32_t requiredXp = 0;                 // "xp"
    std::string bundleId;                        // "b"
    Missions::MissionRewardFilterEnum filter{};  // "f"
    static const json::Schema& JsonSchema();
};

// One mission as configured; it carries the request id of its base as well.
struct MissionModel : OnlineRequestCommon {
    std::string id;                                                     // "mid"
    bool active = true;                                                 // "a"
    Missions::MissionGroup group = Missions::MissionGroup::Group_None;  // "g"
    std::string title;                                                  // "t"
    std::string description;                                            // "d"
    std::string restrictionRule;                                        // "rr"
    std::string premiumBundleId = "Bundle_BattlePass_Goals_Premium";    // "pb"
    bool autoclaim = false;                                             // "ac"
    std::string recurrentData;                                          // "rd": id of the recurring window
    bool repeatable = false;                                            // "rp"
    engine::OrderedMap<std::int32_t, TaskModel> taskDictionary;         // "tl": task number -> task
    engine::OrderedMap<Missions::MissionRewardFilterEnum, std::vector<MissionRewardModel>>
        rewardLists;  // "rl"

    // The largest requiredXp over every track, 0 without rewards.
    std::int32_t GetMaxXp() const;

    static const json::Schema& JsonSchema();
};

// Section "mc"; the client takes its missions from the profile instead.
struct MissionConfig {
    engine::OrderedMap<Missions::TaskTypeEnum, TaskPrototype> taskPrototypes;  // "tp"
    engine::OrderedMap<std::string, MissionModel> missionModels;               // "mm"
    static const json::Schema& JsonSchema();
};

struct TaskValuePrototype {
    std::string type;  // "tvt"
    static const json::Schema& JsonSchema();
};

// Player records.

struct TaskSave {
    std::int32_t number = 0;         // "tn"
    std::int32_t progressValue = 0;  // "pv"
    bool claimed = false;            // "c": the task's XP was claimed
    static const json::Schema& JsonSchema();
};

struct MissionSave : OnlineRequestCommon {
    std::string id;                               // "mid"
    std::vector<TaskSave> taskSaveList;           // "tsl"
    std::vector<std::int32_t> claimedRewardList;  // "crl": ids of claimed reward steps
    static const json::Schema& JsonSchema();
};

// The open reward tracks of a mission instance. A list in the document replaces the constructor's Filter_None
// instead of being appended to it, so reading a mission again never grows the list.
struct ActiveFilterList : std::vector<Missions::MissionRewardFilterEnum> {
    using std::vector<Missions::MissionRewardFilterEnum>::vector;
};

// One mission of the player.
struct MissionInstance {
    std::string instanceId;                                // "mid"
    std::shared_ptr<MissionModel> model;                   // "m"
    std::shared_ptr<MissionSave> save;                     // "s"
    bool isNew = true;                                     // "n"
    bool completed = false;                                // "c"
    std::shared_ptr<RecurrentDataInstance> recurrentData;  // "rd": its end drives the "ends in" countdowns
    ActiveFilterList activeFilters{Missions::MissionRewardFilterEnum::Filter_None};  // "af"

    // XP of the claimed tasks.
    std::int32_t GetCurrentXp() const;
    std::int32_t GetMaxXp() const;
    // Numbers of the tasks that are done but not claimed, in save order.
    std::vector<std::int32_t> GetNotClaimedTasks() const;
    // Ids of the rewards of open tracks that the current XP reaches and that are not claimed yet.
    std::vector<std::int32_t> GetNotClaimedRewards() const;
    // Same id, flags, window, filters and claimed rewards, and every task save of this one matched in other.
    // Extra task saves in other are not looked at. Null other is never equal.
    bool Equals(const MissionInstance* other) const;

    static const json::Schema& JsonSchema();
};

// Member "mp" of the game profile and the answer of "/game/refresh-mission-profile".
struct MissionProfile : OnlineResultCommon {
    std::vector<MissionInstance> activeMissionsList;  // "aml"
    std::vector<MissionInstance> oldMissionsList;     // "oml"
    static const json::Schema& JsonSchema();
};

// Request and result bodies.

// "/game/claim-mission-task".
struct ClaimTaskRequest : OnlineRequestCommon {
    std::string missionId;        // "ms"
    std::int32_t taskNumber = 0;  // "tn"
    static const json::Schema& JsonSchema();
};

// "/game/claim-mission-reward".
struct ClaimMissionRewardRequest : OnlineRequestCommon {
    std::string missionId;      // "ms"
    std::int32_t rewardId = 0;  // "r"
    static const json::Schema& JsonSchema();
};

// "/game/remove-active-mission" and "/game/claim-remove-one-reward-mission".
struct RemoveMissionRequest : OnlineRequestCommon {
    std::string missionId;  // "ms"
    static const json::Schema& JsonSchema();
};

// The answer of the three claims.
struct ClaimMissionResult : OnlineResultCommon {
    std::shared_ptr<UserProfile> userProfile;          // "up"
    std::shared_ptr<CurrencyRewards> currencyRewards;  // "cr"
    static const json::Schema& JsonSchema();
};

// Not sent by the client.
struct ProgressTaskRequest : OnlineRequestCommon {
    Missions::TaskTypeEnum taskType{};  // "tt"
    std::int32_t param1 = 0;            // "p1"
    std::string param2;                 // "p2"
    static const json::Schema& JsonSchema();
};

// Not sent by the client.
struct MissionGroupRequest : OnlineRequestCommon {
    Missions::MissionGroup missionGroup{};  // "mg"
    static const json::Schema& JsonSchema();
};

// Not sent by the client.
struct MissionAdvanceTimeRequest : OnlineRequestCommon {
    Missions::TimeUnit unit = Missions::TimeUnit::Day;  // "u"
    std::int32_t amount = 1;                            // "r"
    static const json::Schema& JsonSchema();
};

// Not received by the client.
struct MissionList : OnlineResultCommon {
    std::vector<MissionModel> missionList;  // "m_l"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
