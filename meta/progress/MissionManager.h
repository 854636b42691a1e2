#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "frame/ui/IMissionButtonSource.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/MissionRecords.h"
#include "online/models/ProfileRecords.h"

// The player's active missions (daily, weekly and the battle passes) mirrored from the cached profile, with
// the five mission calls of the backend. The calls hand back the reply's payload as it came (null when the
// server refused) without an error popup: the calling screen decides what to show. The client stores each
// reply's profile and raises its profile event before a call completes, so the mirror is current when the
// caller resumes. Made by the hub with std::make_shared. Main thread only.
class MissionManager : public GameplayManagerComponent {
public:
    using MissionInstance = Online::Server::Models::MissionInstance;
    using MissionProfile = Online::Server::Models::MissionProfile;
    using ClaimMissionResult = Online::Server::Models::ClaimMissionResult;
    using UserProfile = Online::Server::Models::UserProfile;

    // Mirrors the cached profile, then follows its event.
    MissionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);
    ~MissionManager() override;
    // Stops following the profile, then the base hook.
    void Finalize() override;

    // True after the first profile refresh.
    bool IsLoaded = false;
    // Recomputed at each profile refresh.
    bool CareerRatingTooLow = false;
    // Raised when the set or the content of the active missions changed.
    static EmptyVoidDelegate MissionProgressChanged;

    // The cached profile's missions part; null without a game profile.
    const MissionProfile* missionProfile() const;
    // The mirror of the active missions as last seen.
    const std::vector<MissionInstance>& ActiveMissions() const { return activeMissions; }

    void OnProfileRefresh();
    // False while the profile or the configuration is missing; else whether the highest career points are
    // below what missions need.
    bool CheckRatingTooLow() const;
    // Copies of the first matching active mission, or null.
    std::shared_ptr<MissionInstance> GetMissionById(const std::string& missionId) const;
    std::shared_ptr<MissionInstance> GetLastMissionByGroupId(std::int32_t groupId) const;

    engine::Task<std::shared_ptr<ClaimMissionResult>> ClaimTask(std::string missionId,
                                                                std::int32_t taskNumber);
    engine::Task<std::shared_ptr<ClaimMissionResult>> ClaimMissionReward(std::string missionId,
                                                                         std::int32_t rewardId);
    engine::Task<std::shared_ptr<UserProfile>> RemoveMission(std::string missionId);
    engine::Task<std::shared_ptr<ClaimMissionResult>> ClaimRemoveOneRewardMission(std::string missionId);
    engine::Task<std::shared_ptr<MissionProfile>> RequestRefreshMissionProfile();

private:
    // What the menu's missions button reads, installed while this manager lives.
    class ButtonSource : public IMissionButtonSource {
    public:
        explicit ButtonSource(const MissionManager* owner) : owner_(owner) {}
        bool IsLoaded() const override { return owner_->IsLoaded; }
        bool CareerRatingTooLow() const override { return owner_->CareerRatingTooLow; }
        std::vector<MissionGroup> ActiveMissionGroups() const override;

    private:
        const MissionManager* owner_;
    };
    void UninstallButtonSource();

    std::shared_ptr<ButtonSource> buttonSource_;
    // A copy, not the profile's own list: the cached profile is replaced by every reply.
    std::vector<MissionInstance> activeMissions;
    bool listening = false;
};
