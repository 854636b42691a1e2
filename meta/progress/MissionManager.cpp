/*
 * Mirrors the active missions of the cached profile and forwards mission calls to the backend.
 * Each profile update runs OnProfileRefresh, which compares the cached list with activeMissions,
 * replaces the copy when they differ, and raises the mission event and the button event as needed.
 * The menu button reads its state through a ButtonSource that points back at this manager, so it
 * is uninstalled before the manager goes. The backend calls do not touch the mirror themselves; it
 * changes only through the profile event.
 */
#include "meta/progress/MissionManager.h"

#include <algorithm>
#include <utility>

#include "online/AzureSdk.h"

// Static, so listeners need no manager to subscribe and stay subscribed when another one is made.
EmptyVoidDelegate MissionManager::MissionProgressChanged;

namespace {

// The reply's payload, or null after a refusal or a failure; nothing is shown.
template <class T>
engine::Task<std::shared_ptr<T>> PayloadOf(engine::Task<AsyncResponse<T>> sending) {
    // Waits for the call to end whatever its outcome; Result() is then read only after success is
    // confirmed.
    auto sent = engine::WhenCompleted(sending);
    co_await sent;
    if (!sending.IsCompletedSuccessfully() || sending.Result().error) co_return nullptr;
    co_return sending.Result().payload;
}

// The pointer leads into the list and is good only until that list changes. Missions without a
// model never match.
const MissionManager::MissionInstance* FindById(const std::vector<MissionManager::MissionInstance>& list,
                                                const std::string& id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const MissionManager::MissionInstance& mission) {
        return mission.model && mission.model->id == id;
    });
    return found == list.end() ? nullptr : &*found;
}

}  // namespace

MissionManager::MissionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {
    // Runs before buttonSource_ exists, so this first refresh raises no button event; the one at
    // the end of the constructor tells the button once its source is installed.
    OnProfileRefresh();
    // The parameter of the same name was moved from above, so the member has to be named through
    // this.
    if (this->azureSdk) {
        this->azureSdk->OnUserProfileCacheUpdated.Register<&MissionManager::OnProfileRefresh>(this);
        listening = true;
    }
    buttonSource_ = std::make_shared<ButtonSource>(this);
    IMissionButtonSource::Install(buttonSource_);
    IMissionButtonSource::MissionProgressChanged.NotifyAction();
}

// Covers a manager destroyed without Finalize, as the event would otherwise keep calling a dead
// object. After Finalize, listening is false and buttonSource_ is null, so nothing is undone
// twice.
MissionManager::~MissionManager() {
    if (listening && azureSdk)
        azureSdk->OnUserProfileCacheUpdated.Unregister<&MissionManager::OnProfileRefresh>(this);
    UninstallButtonSource();
}

void MissionManager::Finalize() {
    if (listening && azureSdk)
        azureSdk->OnUserProfileCacheUpdated.Unregister<&MissionManager::OnProfileRefresh>(this);
    listening = false;
    UninstallButtonSource();
    GameplayManagerComponent::Finalize();
}

void MissionManager::UninstallButtonSource() {
    // A newer manager may have installed its own meanwhile.
    if (buttonSource_ && IMissionButtonSource::Current() == buttonSource_.get())
        IMissionButtonSource::Install(nullptr);
    buttonSource_.reset();
}

// One entry per mission, so a group with two active missions appears twice.
std::vector<IMissionButtonSource::MissionGroup> MissionManager::ButtonSource::ActiveMissionGroups() const {
    std::vector<MissionGroup> groups;
    for (const MissionInstance& mission : owner_->activeMissions)
        if (mission.model) groups.push_back(mission.model->group);
    return groups;
}

// The pointer leads into the cached profile, so fetch it anew after a backend call instead of
// keeping it.
const MissionManager::MissionProfile* MissionManager::missionProfile() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    return profile && profile->gameProfile ? &profile->gameProfile->missionsProfile : nullptr;
}

void MissionManager::OnProfileRefresh() {
    // Stands in for a missing profile, so the mirror is emptied then. It is static because the
    // reference below is bound to it.
    static const std::vector<MissionInstance> kNone;
    const MissionProfile* missions = missionProfile();
    const std::vector<MissionInstance>& online = missions ? missions->activeMissionsList : kNone;
    bool changed = false;
    // This pass finds missions that are new or whose content differs. A different order alone is
    // no change.
    for (const MissionInstance& mission : online) {
        const MissionInstance* known = mission.model ? FindById(activeMissions, mission.model->id) : nullptr;
        if (!known || !mission.Equals(known)) {
            changed = true;
            break;
        }
    }
    if (!changed) {
        // Finds missions that have gone: with A and B mirrored and only B online, the first pass
        // sees no difference and this one misses A.
        changed = std::any_of(activeMissions.begin(), activeMissions.end(), [&](const MissionInstance& mine) {
            return !mine.model || !FindById(online, mine.model->id);
        });
    }
    if (changed) {
        // Copied before the event, so listeners already read the new list.
        activeMissions = online;
        MissionProgressChanged.NotifyAction();
    }
    const bool tooLow = CheckRatingTooLow();
    // Compared with the old flags before they are overwritten; the first refresh counts as a
    // change even when nothing differs.
    const bool buttonChanged = changed || tooLow != CareerRatingTooLow || !IsLoaded;
    CareerRatingTooLow = tooLow;
    IsLoaded = true;
    if (buttonChanged && buttonSource_) IMissionButtonSource::MissionProgressChanged.NotifyAction();
}

bool MissionManager::CheckRatingTooLow() const {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    if (!profile || !profile->gameProfile) return false;
    // azureSdk needs no test here, because a profile was found through it.
    const auto& config = azureSdk->GameConfigCache();
    if (!config || !config->arenasConfig) return false;
    // Strictly below: with 500 required, a maximum of 499 is too low and 500 is not.
    return profile->gameProfile->arenaProfile.maxCareerPoints <
           config->generalConfig.missionRequiredCareerRating;
}

// The copy survives later refreshes but does not follow them.
std::shared_ptr<MissionManager::MissionInstance> MissionManager::GetMissionById(
    const std::string& missionId) const {
    const MissionInstance* mission = FindById(activeMissions, missionId);
    return mission ? std::make_shared<MissionInstance>(*mission) : nullptr;
}

// groupId is compared with the numeric value of the mission's group, and the search stops at the
// first match in list order.
std::shared_ptr<MissionManager::MissionInstance> MissionManager::GetLastMissionByGroupId(
    std::int32_t groupId) const {
    for (const MissionInstance& mission : activeMissions)
        if (mission.model && static_cast<std::int32_t>(mission.model->group) == groupId)
            return std::make_shared<MissionInstance>(mission);
    return nullptr;
}

engine::Task<std::shared_ptr<MissionManager::ClaimMissionResult>> MissionManager::ClaimTask(
    std::string missionId, std::int32_t taskNumber) {
    // Keeps the manager alive until the reply arrives, even if its owner lets go meanwhile. It
    // needs a manager owned by a shared_ptr. The arguments are taken by value for the same reason:
    // the task outlives the call.
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    if (!azureSdk) co_return nullptr;
    co_return co_await PayloadOf(azureSdk->ClaimTaskAsync(std::move(missionId), taskNumber));
}

engine::Task<std::shared_ptr<MissionManager::ClaimMissionResult>> MissionManager::ClaimMissionReward(
    std::string missionId, std::int32_t rewardId) {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    if (!azureSdk) co_return nullptr;
    co_return co_await PayloadOf(azureSdk->ClaimMissionRewardAsync(std::move(missionId), rewardId));
}

engine::Task<std::shared_ptr<MissionManager::UserProfile>> MissionManager::RemoveMission(
    std::string missionId) {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    // A missing client gives the same null as a refusal, so callers cannot tell the two apart.
    if (!azureSdk) co_return nullptr;
    co_return co_await PayloadOf(azureSdk->RemoveMissionAsync(std::move(missionId)));
}

engine::Task<std::shared_ptr<MissionManager::ClaimMissionResult>> MissionManager::ClaimRemoveOneRewardMission(
    std::string missionId) {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    if (!azureSdk) co_return nullptr;
    co_return co_await PayloadOf(azureSdk->ClaimRemoveOneRewardMission(std::move(missionId)));
}

// The returned payload is for the caller only; activeMissions is not filled from it.
engine::Task<std::shared_ptr<MissionManager::MissionProfile>> MissionManager::RequestRefreshMissionProfile() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    if (!azureSdk) co_return nullptr;
    co_return co_await PayloadOf(azureSdk->RefreshMissionProfile());
}
