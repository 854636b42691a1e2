// The client's endpoint operations for characters, gear, loadouts, arenas and leagues.
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Characters, gear, loadouts, arenas and leagues ----

engine::Task<AsyncResponse<AzureSdk::UpgradeCharacterResponse>> AzureSdk::UpgradeCharacterAsync(
    std::string characterId) {
    auto request = std::make_shared<UpgradeCharacterRequest>();
    request->character_id = std::move(characterId);
    return UpgradeCharacterAsync(std::move(request));
}

// The response goes back whole, while its userProfile, if present, also becomes the client's
// profile. Both share one object, so a change made through the response shows in the stored
// profile as well.
engine::Task<AsyncResponse<AzureSdk::UpgradeCharacterResponse>> AzureSdk::UpgradeCharacterAsync(
    std::shared_ptr<UpgradeCharacterRequest> request) {
    return ExecuteReplyProfileRequest(upgradeCharacterRequest, std::move(request),
                                      &UpgradeCharacterResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::UpgradeGearResponse>> AzureSdk::UpgradeGearAsync(std::string gearId) {
    auto request = std::make_shared<UpgradeGearRequest>();
    request->gear_id = std::move(gearId);
    return UpgradeGearAsync(std::move(request));
}

// Follows the same path as the character upgrade. On an error nothing is stored, and the caller
// gets the error in the response.
engine::Task<AsyncResponse<AzureSdk::UpgradeGearResponse>> AzureSdk::UpgradeGearAsync(
    std::shared_ptr<UpgradeGearRequest> request) {
    return ExecuteReplyProfileRequest(upgradeGearRequest, std::move(request),
                                      &UpgradeGearResponse::userProfile);
}

// There is no overload taking loose values, so the caller builds the record. A null one ends in
// invalid_argument inside ExecuteRequest before anything is sent.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::UpdateLoadoutAsync(
    std::shared_ptr<UpdateLoadoutRequest> request) {
    return ExecuteUserProfileRequest(updateLoadoutRequest, std::move(request));
}

// Only the id is set on the record; everything else keeps its default value.
engine::Task<AsyncResponse<AzureSdk::ClaimArenaRewardResponse>> AzureSdk::ClaimArenaReward(
    std::string arenaRewardId) {
    auto request = std::make_shared<ClaimArenaRewardRequest>();
    request->arenaRewardId = std::move(arenaRewardId);
    return ClaimArenaReward(std::move(request));
}

// Not a coroutine: it passes on the task of ExecuteReplyProfileRequest, which holds the client
// alive itself. Adding a co_await here would call for a shared_from_this() of its own.
engine::Task<AsyncResponse<AzureSdk::ClaimArenaRewardResponse>> AzureSdk::ClaimArenaReward(
    std::shared_ptr<ClaimArenaRewardRequest> request) {
    return ExecuteReplyProfileRequest(claimArenaRewardRequest, std::move(request),
                                      &ClaimArenaRewardResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimLeagueCompletionRewardResult>>
AzureSdk::ClaimLeagueCompletionReward(std::string leagueId) {
    auto request = std::make_shared<ClaimLeagueCompletionRewardRequest>();
    request->leagueId = std::move(leagueId);
    // This reply brings a game profile instead of a user profile, so it takes the other route:
    // ReplaceGameProfile receives it together with the endpoint. A reply without one replaces
    // nothing.
    return ExecuteReplyGameProfileRequest(claimLeagueCompletionRewardRequest, std::move(request));
}
