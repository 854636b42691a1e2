// The client's endpoint operations for bags.
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Bags ----

engine::Task<AsyncResponse<UserProfile>> AzureSdk::RefreshBagsAsync() {
    return ExecuteEmptyUserProfileRequest(refreshBagsRequest);
}

// Wraps the id in a record for the overload below. Callers that already have a record can use that
// one directly.
engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimFreeBagAsync(std::string bagId) {
    auto request = std::make_shared<ClaimBagRequest>();
    request->bagId = std::move(bagId);
    return ClaimFreeBagAsync(std::move(request));
}

// The reply carries the profile as a member, so the member pointer tells
// ExecuteReplyProfileRequest which field to store. A reply without a profile leaves the stored one
// alone.
engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimFreeBagAsync(
    std::shared_ptr<ClaimBagRequest> request) {
    return ExecuteReplyProfileRequest(claimFreeBagRequest, std::move(request),
                                      &ClaimBagResponse::userProfile);
}

engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimBagAsync(std::string bagId) {
    auto request = std::make_shared<ClaimBagRequest>();
    request->bagId = std::move(bagId);
    return ClaimBagAsync(std::move(request));
}

// Handles its reply just as ClaimFreeBagAsync does; the two differ only in the request object, and
// so in the endpoint called.
engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::ClaimBagAsync(
    std::shared_ptr<ClaimBagRequest> request) {
    return ExecuteReplyProfileRequest(claimBagRequest, std::move(request), &ClaimBagResponse::userProfile);
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartBagUnlockAsync(std::string bagId) {
    auto request = std::make_shared<StartBagUnlockRequest>();
    request->bagId = std::move(bagId);
    return StartBagUnlockAsync(std::move(request));
}

// Here the reply is itself the profile, not a record containing one, so ExecuteUserProfileRequest
// stores the whole payload.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartBagUnlockAsync(
    std::shared_ptr<StartBagUnlockRequest> request) {
    return ExecuteUserProfileRequest(startBagUnlockRequest, std::move(request));
}

// Continues in SkipBagtimerAsync, whose name has a small "t". The two are separate names rather
// than overloads, so a rename has to cover both.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::SkipBagTimerAsync(std::string bagId) {
    auto request = std::make_shared<SkipBagTimerWithAdRequest>();
    request->bagId = std::move(bagId);
    return SkipBagtimerAsync(std::move(request));
}

// The caller's record is also the one sent: ExecuteRequest writes a request id into it before each
// attempt, so it should not be shared between calls that run at once.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::SkipBagtimerAsync(
    std::shared_ptr<SkipBagTimerWithAdRequest> request) {
    return ExecuteUserProfileRequest(skipBagTimerRequest, std::move(request));
}

// Takes a record type of its own, although the reply is the same ClaimBagResponse as for the claim
// calls.
engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::FinishBagUnlockAsync(std::string bagId) {
    auto request = std::make_shared<FinishBagUnlockWithCurrencyRequest>();
    request->bagId = std::move(bagId);
    return FinishBagUnlockAsync(std::move(request));
}

// On a valid reply the new profile is stored before the task completes, so a caller can read both
// the response and the client's updated profile on resuming.
engine::Task<AsyncResponse<AzureSdk::ClaimBagResponse>> AzureSdk::FinishBagUnlockAsync(
    std::shared_ptr<FinishBagUnlockWithCurrencyRequest> request) {
    return ExecuteReplyProfileRequest(finishBagUnlockRequest, std::move(request),
                                      &ClaimBagResponse::userProfile);
}
