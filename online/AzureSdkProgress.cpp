// The client's endpoint operations for inbox and missions.
#include "engine/core/Log.h"
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Inbox ----

engine::Task<AsyncResponse<AzureSdk::GetMessagesResponse>> AzureSdk::GetUserMessagesAsync(
    std::shared_ptr<GetMessagesRequest> request) {
    // The reply goes back through the plain helper: no field of it is singled out as a user
    // profile.
    return ExecuteRequest(getUserMessagesRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimMessagesResponse>> AzureSdk::ClaimUserMessagesAsync(
    std::shared_ptr<ClaimMessagesRequest> request) {
    // The member pointer tells the helper which field of the reply holds the user profile. The two
    // other inbox calls name no such field.
    return ExecuteReplyProfileRequest(claimUserMessagesRequest, std::move(request),
                                      &ClaimMessagesResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::SendMessageResponse>> AzureSdk::SendMessageAsync(
    std::shared_ptr<SendMessageRequest> request) {
    return ExecuteRequest(sendMessageRequest, std::move(request));
}

// ---- Missions ----

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimTaskAsync(std::string missionId,
                                                                                   std::int32_t taskId) {
    // Built from plain arguments, so callers need not know the request type. The id arrives by
    // value and is moved on, which spares a second copy.
    auto request = std::make_shared<ClaimTaskRequest>();
    request->missionId = std::move(missionId);
    // The taskId argument travels as the request's taskNumber.
    request->taskNumber = taskId;
    return ExecuteReplyProfileRequest(claimTaskRequest, std::move(request), &ClaimMissionResult::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimMissionRewardAsync(
    std::string missionId, std::int32_t rewardId) {
    auto request = std::make_shared<ClaimMissionRewardRequest>();
    request->missionId = std::move(missionId);
    request->rewardId = rewardId;
    // Same reply type and profile member as ClaimTaskAsync, so callers can treat both claims
    // alike; the endpoint and the request differ.
    return ExecuteReplyProfileRequest(claimMissionRewardRequest, std::move(request),
                                      &ClaimMissionResult::userProfile);
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::RemoveMissionAsync(std::string missionId) {
    auto request = std::make_shared<RemoveMissionRequest>();
    request->missionId = std::move(missionId);
    // The reply is the UserProfile itself and not a record with a profile inside, so there is no
    // member pointer to pass.
    return ExecuteUserProfileRequest(removeMissionRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::ClaimMissionResult>> AzureSdk::ClaimRemoveOneRewardMission(
    std::string missionId) {
    // Shares its request type with RemoveMissionAsync; the endpoint passed below is what makes
    // this a claim with a ClaimMissionResult.
    auto request = std::make_shared<RemoveMissionRequest>();
    request->missionId = std::move(missionId);
    return ExecuteReplyProfileRequest(claimRemoveOneRewardMissionRequest, std::move(request),
                                      &ClaimMissionResult::userProfile);
}

// Hands on the task of RefreshMissions, so the cache update and its notification are written in
// one place.
engine::Task<AsyncResponse<AzureSdk::MissionProfile>> AzureSdk::RefreshMissionProfile() {
    return RefreshMissions();
}

engine::Task<AsyncResponse<AzureSdk::MissionProfile>> AzureSdk::RefreshMissions() {
    // Held in the coroutine frame so the client outlives the wait: the code after co_await uses
    // its cache and its event. The client must already be owned by a shared_ptr.
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<MissionProfile>> execution =
        ExecuteRequest(refreshMissionProfileRequest, std::make_shared<EmptyRequest>());
    AsyncResponse<MissionProfile> response = co_await execution;
    if (response.payload) {
        // Checked after the wait, because the cache can change while the coroutine is suspended.
        if (userProfileCache_ && userProfileCache_->gameProfile) {
            // Replaces the missions as a whole and leaves the rest of the cached profile alone.
            // The payload is copied, since the response is still returned with it.
            userProfileCache_->gameProfile->missionsProfile = *response.payload;
            // Comes after the assignment, so listeners that read the cache find the new missions.
            OnUserProfileCacheUpdated.NotifyAction();
        } else {
            engine::Log::Warning("A mission profile came without a cached game profile; it is dropped");
        }
    }
    // Reached on every outcome: a reply without a payload skips the cache, and a dropped profile
    // still gets to the caller.
    co_return response;
}
