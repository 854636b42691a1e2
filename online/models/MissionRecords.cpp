/*
 * Describes the mission records to the JSON layer and works out, for one mission instance, its XP,
 * what can still be claimed and whether it matches another. The calculations join two sides by
 * task number or reward id: the model holds targets, XP and reward steps, while the save holds
 * progress and claims. Small lookup helpers make that join, and a missing model or save counts as
 * empty instead of being dereferenced. The calculations store nothing, so every call works from
 * the records as they stand.
 */
#include "online/models/MissionRecords.h"

#include <algorithm>
#include <limits>

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"

// The filter list travels as a plain list of names; only reading differs, replacing instead of appending.
template <>
struct json::detail::Codec<Online::Server::Models::ActiveFilterList> {
    using List = std::vector<Missions::MissionRewardFilterEnum>;

    // ActiveFilterList derives from the vector, so it binds to the plain list codec without a
    // copy.
    static void Write(const Online::Server::Models::ActiveFilterList& value, std::string& out,
                      const Path& path) {
        Codec<List>::Write(value, out, path);
    }
    // Reads into a temporary first, so if the list codec throws, the old filters stay untouched.
    // For example, a list holding Filter_None that reads Filter_None and Filter_Ads ends with two
    // entries, not three.
    static void Read(Dom& value, Online::Server::Models::ActiveFilterList& into, const Path& path) {
        List fresh;
        Codec<List>::Read(value, fresh, path);
        into.assign(fresh.begin(), fresh.end());
    }
    // An empty filter list is still a value, so it is never reported as null.
    static bool IsNull(const Online::Server::Models::ActiveFilterList&) { return false; }
};

namespace Missions {

// Daily and Weekly are spelled out because their enumeration names lack the battle-pass prefix
// that the loop below strips.
std::string MissionGroupExtensions::GetName(MissionGroup group) {
    switch (group) {
        case MissionGroup::Group_None:
            return "Group_None";
        case MissionGroup::Group_Battle_Pass:
            return "Group_Battle_Pass";
        case MissionGroup::Group_Daily:
            return "Daily";
        case MissionGroup::Group_Weekly:
            return "Weekly";
        default:
            break;
    }
    // Only battle-pass members and values outside the enumeration get this far. The prefix has no
    // underscore between Battle and Pass, so it would not match Group_Battle_Pass, which the
    // switch has already answered.
    constexpr std::string_view kPrefix = "Group_BattlePass_";
    for (const auto& [member, name] : json::EnumNames<MissionGroup>::names) {
        // Value 4 is listed as Group_BattlePass_Goals and gives "Goals". A new battle-pass group
        // therefore needs only its entry in the names table, while one with another prefix needs
        // its own case above.
        if (member == group && name.starts_with(kPrefix)) return std::string(name.substr(kPrefix.size()));
    }
    // Reached when no prefixed name matches: 99, for instance, gives "99".
    return std::to_string(static_cast<std::int32_t>(group));
}

MissionSuperGroup MissionGroupExtensions::GetSuperGroup(MissionGroup group) {
    switch (group) {
        case MissionGroup::Group_None:
        case MissionGroup::Group_Battle_Pass:
            return MissionSuperGroup::SuperGroup_Unknown;
        case MissionGroup::Group_Daily:
        case MissionGroup::Group_Weekly:
            return MissionSuperGroup::SuperGroup_Activities;
        // Covers Goals through Salma as well as unknown values. A new group that is not a battle
        // pass must get its own case above, or it will be counted as one.
        default:
            return MissionSuperGroup::SuperGroup_BattlePass;
    }
}

}  // namespace Missions

namespace Online::Server::Models {

namespace {

// Linear search by operator==, meant for the short lists of filters and ids used here.
template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Both lists hold the same values, whatever their order or repeats.
template <class T>
bool SameMembers(const std::vector<T>& a, const std::vector<T>& b) {
    // Both directions are needed: {1} against {1, 2} passes the first test and fails the second.
    // {1, 1, 2} against {2, 1} passes both, and so do two empty lists.
    return std::all_of(a.begin(), a.end(), [&b](const T& value) { return Contains(b, value); }) &&
           std::all_of(b.begin(), b.end(), [&a](const T& value) { return Contains(a, value); });
}

// Returns the first save with that number, so later duplicates are ignored, or null if there is
// none. The pointer aims into the given vector and must not be kept once that vector changes.
const TaskSave* FindSave(const std::vector<TaskSave>& saves, std::int32_t number) {
    for (const TaskSave& save : saves) {
        if (save.number == number) return &save;
    }
    return nullptr;
}

// Matches on the task's own number rather than on the dictionary key, the same field that
// GetCurrentXp uses to look up saves. The pointer is valid only while the model's dictionary is
// unchanged.
const TaskModel* FindTask(const MissionModel& model, std::int32_t number) {
    for (const auto& [key, task] : model.taskDictionary) {
        if (task.number == number) return &task;
    }
    return nullptr;
}

// A static empty list lets callers bind a const reference whether or not a save exists, with no
// copy and no dangling temporary.
const std::vector<TaskSave>& NoSaves() {
    static const std::vector<TaskSave> empty;
    return empty;
}

const std::vector<std::int32_t>& NoIds() {
    static const std::vector<std::int32_t> empty;
    return empty;
}

}  // namespace

// The strings are the keys on the wire: changing one changes the format, while renaming a C++
// member does not. The static is built once, on the first call, even if several threads arrive
// together, and the returned reference stays valid from then on. The other JsonSchema functions
// work the same way.
const json::Schema& TaskPrototype::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TaskPrototype>()
                                           .Field("tid", &TaskPrototype::id)
                                           .Field("ic", &TaskPrototype::incrementFunction)
                                           .Field("tl", &TaskPrototype::title)
                                           .Field("t", &TaskPrototype::text)
                                           .Field("ts", &TaskPrototype::textSingle)
                                           .Build();
    return schema;
}

// "tn" is the number that ties a task to its TaskSave, which uses the same key.
const json::Schema& TaskModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TaskModel>()
                                           .Field("tn", &TaskModel::number)
                                           .Field("pt", &TaskModel::prototype)
                                           .Field("tv1", &TaskModel::value1)
                                           .Field("tv2", &TaskModel::value2)
                                           .Field("tp2", &TaskModel::textParam2)
                                           .Field("tsp2", &TaskModel::textSingleParam2)
                                           .Field("rwd", &TaskModel::rewardXp)
                                           .Field("rb", &TaskModel::rewardBundle)
                                           .Build();
    return schema;
}

// "f" repeats a track that is also the key of rewardLists in the model. GetNotClaimedRewards goes
// by the map key and does not read this field.
const json::Schema& MissionRewardModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionRewardModel>()
                                           .Field("mrid", &MissionRewardModel::id)
                                           .Field("xp", &MissionRewardModel::requiredXp)
                                           .Field("b", &MissionRewardModel::bundleId)
                                           .Field("f", &MissionRewardModel::filter)
                                           .Build();
    return schema;
}

// Steps of 100 and 300 in one track and 250 in another give 300. The flag separates having no
// rewards, which gives 0, from the starting minimum, so tracks that exist but are empty also give
// 0.
std::int32_t MissionModel::GetMaxXp() const {
    bool any = false;
    std::int32_t maxXp = std::numeric_limits<std::int32_t>::min();
    for (const auto& [filter, rewards] : rewardLists) {
        for (const MissionRewardModel& reward : rewards) {
            any = true;
            maxXp = std::max(maxXp, reward.requiredXp);
        }
    }
    return any ? maxXp : 0;
}

// Keys have meaning only within their record: "tl" is the task dictionary here but the title in
// TaskPrototype, and "rd" is a string id here but the window record itself in MissionInstance.
const json::Schema& MissionModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionModel>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("mid", &MissionModel::id)
                                           .Field("a", &MissionModel::active)
                                           .Field("g", &MissionModel::group)
                                           .Field("t", &MissionModel::title)
                                           .Field("d", &MissionModel::description)
                                           .Field("rr", &MissionModel::restrictionRule)
                                           .Field("pb", &MissionModel::premiumBundleId)
                                           .Field("ac", &MissionModel::autoclaim)
                                           .Field("rd", &MissionModel::recurrentData)
                                           .Field("rp", &MissionModel::repeatable)
                                           .Field("tl", &MissionModel::taskDictionary)
                                           .Field("rl", &MissionModel::rewardLists)
                                           .Build();
    return schema;
}

const json::Schema& MissionConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionConfig>()
                                           .Field("tp", &MissionConfig::taskPrototypes)
                                           .Field("mm", &MissionConfig::missionModels)
                                           .Build();
    return schema;
}

const json::Schema& TaskValuePrototype::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<TaskValuePrototype>().Field("tvt", &TaskValuePrototype::type).Build();
    return schema;
}

// GetCurrentXp depends on "c" and GetNotClaimedTasks on both "pv" and "c", so these two fields
// decide what a task still offers.
const json::Schema& TaskSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TaskSave>()
                                           .Field("tn", &TaskSave::number)
                                           .Field("pv", &TaskSave::progressValue)
                                           .Field("c", &TaskSave::claimed)
                                           .Build();
    return schema;
}

const json::Schema& MissionSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionSave>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("mid", &MissionSave::id)
                                           .Field("tsl", &MissionSave::taskSaveList)
                                           .Field("crl", &MissionSave::claimedRewardList)
                                           .Build();
    return schema;
}

// Walks the model's tasks, not the saves, so a save whose task is no longer in the model adds
// nothing and a task counts once even if its save is repeated. With tasks worth 50 and 30 XP and
// only the first claimed, the result is 50; progress alone earns nothing.
std::int32_t MissionInstance::GetCurrentXp() const {
    if (!model) return 0;
    const std::vector<TaskSave>& saves = save ? save->taskSaveList : NoSaves();
    std::int32_t xp = 0;
    for (const auto& [key, task] : model->taskDictionary) {
        const TaskSave* taskSave = FindSave(saves, task.number);
        if (taskSave != nullptr && taskSave->claimed) xp += task.rewardXp;
    }
    return xp;
}

std::int32_t MissionInstance::GetMaxXp() const {
    return model ? model->GetMaxXp() : 0;
}

// Without a save there is no progress to judge, so the list is empty.
std::vector<std::int32_t> MissionInstance::GetNotClaimedTasks() const {
    std::vector<std::int32_t> numbers;
    if (!model || !save) return numbers;
    for (const TaskSave& taskSave : save->taskSaveList) {
        if (taskSave.claimed) continue;
        // A save whose number is not in the model has no target to compare with and is skipped.
        const TaskModel* task = FindTask(*model, taskSave.number);
        // Reaching the target exactly is enough: progress 5 of 5 is listed, 4 of 5 is not.
        if (task != nullptr && taskSave.progressValue >= task->value1) numbers.push_back(taskSave.number);
    }
    return numbers;
}

// Unlike GetNotClaimedTasks, this goes on without a save: XP is then 0 and nothing is claimed, so
// steps that require 0 XP are still listed. Ids come out track by track, in the order of the
// model's lists.
std::vector<std::int32_t> MissionInstance::GetNotClaimedRewards() const {
    std::vector<std::int32_t> ids;
    if (!model) return ids;
    const std::int32_t xp = GetCurrentXp();
    const std::vector<std::int32_t>& claimed = save ? save->claimedRewardList : NoIds();
    for (const auto& [filter, rewards] : model->rewardLists) {
        // Skips the whole track unless its filter is open, however much XP the player has.
        if (!Contains<Missions::MissionRewardFilterEnum>(activeFilters, filter)) continue;
        for (const MissionRewardModel& reward : rewards) {
            // With 250 XP, steps 1, 2 and 3 at 100, 200 and 300 XP, and step 1 claimed, only step
            // 2 is listed.
            if (reward.requiredXp <= xp && !Contains(claimed, reward.id)) ids.push_back(reward.id);
        }
    }
    return ids;
}

// The model is not compared, so instances with the same state but different mission definitions
// count as equal. Extend this when adding a field whose change callers must notice.
bool MissionInstance::Equals(const MissionInstance* other) const {
    if (other == nullptr) return false;
    if (instanceId != other->instanceId || isNew != other->isNew || completed != other->completed)
        return false;

    // A missing window or save is compared as an absent one rather than dereferenced.
    if ((recurrentData == nullptr) != (other->recurrentData == nullptr)) return false;
    // The check above leaves both windows null or both set, so testing one side is enough. Times
    // are compared, not pointers, so separately read copies of one window match.
    if (recurrentData != nullptr &&
        (recurrentData->currentStartTime != other->recurrentData->currentStartTime ||
         recurrentData->currentEndTime != other->recurrentData->currentEndTime)) {
        return false;
    }

    if (!SameMembers<Missions::MissionRewardFilterEnum>(activeFilters, other->activeFilters)) return false;

    // A missing save is treated like one with empty lists, so the two compare as equal.
    const std::vector<std::int32_t>& claimed = save ? save->claimedRewardList : NoIds();
    const std::vector<std::int32_t>& otherClaimed = other->save ? other->save->claimedRewardList : NoIds();
    if (!SameMembers(claimed, otherClaimed)) return false;

    const std::vector<TaskSave>& saves = save ? save->taskSaveList : NoSaves();
    const std::vector<TaskSave>& otherSaves = other->save ? other->save->taskSaveList : NoSaves();
    // The result depends on which side asks: with saves 1 and 2 here and 1, 2 and 3 in other, this
    // is true, but the reverse call is false because save 3 finds no match.
    for (const TaskSave& taskSave : saves) {
        const TaskSave* match = FindSave(otherSaves, taskSave.number);
        if (match == nullptr || match->progressValue != taskSave.progressValue ||
            match->claimed != taskSave.claimed) {
            return false;
        }
    }
    return true;
}

// "af" goes through the ActiveFilterList codec at the top, which has to be declared before this
// schema makes use of it.
const json::Schema& MissionInstance::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionInstance>()
                                           .Field("mid", &MissionInstance::instanceId)
                                           .Field("m", &MissionInstance::model)
                                           .Field("s", &MissionInstance::save)
                                           .Field("n", &MissionInstance::isNew)
                                           .Field("c", &MissionInstance::completed)
                                           .Field("rd", &MissionInstance::recurrentData)
                                           .Field("af", &MissionInstance::activeFilters)
                                           .Build();
    return schema;
}

const json::Schema& MissionProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionProfile>()
                                           .Base<OnlineResultCommon>()
                                           .Field("aml", &MissionProfile::activeMissionsList)
                                           .Field("oml", &MissionProfile::oldMissionsList)
                                           .Build();
    return schema;
}

// The claim bodies name the mission with "ms", not with the "mid" used by the records.
const json::Schema& ClaimTaskRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimTaskRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("ms", &ClaimTaskRequest::missionId)
                                           .Field("tn", &ClaimTaskRequest::taskNumber)
                                           .Build();
    return schema;
}

// "r" carries the id of a reward step, the same kind of value that GetNotClaimedRewards returns.
const json::Schema& ClaimMissionRewardRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimMissionRewardRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("ms", &ClaimMissionRewardRequest::missionId)
                                           .Field("r", &ClaimMissionRewardRequest::rewardId)
                                           .Build();
    return schema;
}

const json::Schema& RemoveMissionRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RemoveMissionRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("ms", &RemoveMissionRequest::missionId)
                                           .Build();
    return schema;
}

// The header only forward-declares the two pointed-to types; the profile and request headers
// included above supply their definitions.
const json::Schema& ClaimMissionResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimMissionResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("up", &ClaimMissionResult::userProfile)
                                           .Field("cr", &ClaimMissionResult::currencyRewards)
                                           .Build();
    return schema;
}

const json::Schema& ProgressTaskRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ProgressTaskRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("tt", &ProgressTaskRequest::taskType)
                                           .Field("p1", &ProgressTaskRequest::param1)
                                           .Field("p2", &ProgressTaskRequest::param2)
                                           .Build();
    return schema;
}

const json::Schema& MissionGroupRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionGroupRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("mg", &MissionGroupRequest::missionGroup)
                                           .Build();
    return schema;
}

// "r" is the amount of time units here, unlike the reward id under the same key in
// ClaimMissionRewardRequest.
const json::Schema& MissionAdvanceTimeRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionAdvanceTimeRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("u", &MissionAdvanceTimeRequest::unit)
                                           .Field("r", &MissionAdvanceTimeRequest::amount)
                                           .Build();
    return schema;
}

// Holds configured missions, not the player's instances that MissionProfile lists.
const json::Schema& MissionList::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MissionList>()
                                           .Base<OnlineResultCommon>()
                                           .Field("m_l", &MissionList::missionList)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
