// The client's endpoint operations for matches, the tutorial and the daily-challenge minigames.
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Matches ----

engine::Task<AsyncResponse<AzureSdk::FindMatchResponse>> AzureSdk::FindMatchAsync(
    std::shared_ptr<FindMatchRequest> request) {
    // Null is allowed here and means a search with default settings. Without this line
    // ExecuteRequest would throw invalid_argument.
    if (!request) request = std::make_shared<FindMatchRequest>();
    // A valid reply with a game profile replaces the client's one before the caller sees the
    // match.
    return ExecuteReplyGameProfileRequest(findMatchRequest, std::move(request));
}

// ExecuteMatchRequest processes a valid reply before the task completes, so the caller should not
// apply the same result a second time.
engine::Task<AsyncResponse<AzureSdk::LeagueMatchFinishedResponse>> AzureSdk::PostMatchResultAsync(
    std::shared_ptr<LeagueMatchFinishedRequest> request) {
    return ExecuteMatchRequest(postMatchResultRequest, std::move(request));
}

// A forfeit is answered with the same reply type as a finished match and goes through the same
// processing. Here null is not replaced by a default record, so the caller must pass one.
engine::Task<AsyncResponse<AzureSdk::LeagueMatchFinishedResponse>> AzureSdk::ForfeitMatchAsync(
    std::shared_ptr<ForfeitMatchRequest> request) {
    return ExecuteMatchRequest(forfeitMatchRequest, std::move(request));
}

// ---- Tutorial and daily-challenge minigames ----

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueStepInProfileAsync(FtueStep step) {
    auto request = std::make_shared<FtueStepRequest>();
    request->step = step;
    // The reply is the whole profile, which is stored when valid; the step is not changed locally
    // ahead of the answer.
    return ExecuteUserProfileRequest(setFtueStepRequest, std::move(request));
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueMinigameStepInProfileAsync(GameModeType minigame) {
    auto request = std::make_shared<FtueMinigameStepRequest>();
    request->minigame = minigame;
    return SetFtueMinigameStep(std::move(request));
}

// Must be a coroutine, since it has work to do after the reply. ExecuteUserProfileRequest stores a
// valid profile first and this method stores the same object again, so one successful call runs
// SetUserProfile twice. Folding the two together would lose the second event.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::SetFtueMinigameStep(
    std::shared_ptr<FtueMinigameStepRequest> request) {
    // Needed although the inner call holds the client too: that hold ends with the inner task,
    // before the second store.
    const std::shared_ptr<AzureSdk> self = shared_from_this();
    engine::Task<AsyncResponse<UserProfile>> execution =
        ExecuteUserProfileRequest(setFtueMinigameStepRequest, std::move(request));
    AsyncResponse<UserProfile> response = co_await execution;
    // Stored once more: the minigame screens listen for the second event.
    if (response.payload) SetUserProfile(response.payload);
    co_return response;
}

engine::Task<AsyncResponse<UserProfile>> AzureSdk::ResetFtueStepsInProfileAsync() {
    return ExecuteEmptyUserProfileRequest(resetFtueStepsRequest);
}

// Only reports the step. The reply has no profile, so nothing is stored, unlike in
// SetFtueStepInProfileAsync.
engine::Task<AsyncResponse<EmptyResultCommon>> AzureSdk::TrackGameplayFtueStep(std::int32_t step) {
    auto request = std::make_shared<GameplayFtueStepRequest>();
    request->step = step;
    return ExecuteRequest(trackGameplayFtueStepRequest, std::move(request));
}

// Passes the caller's record on unchanged and stores the returned profile when the reply is valid.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::StartMinigameAsync(
    std::shared_ptr<StartMinigameRequest> request) {
    return ExecuteUserProfileRequest(startMinigameRequest, std::move(request));
}

engine::Task<AsyncResponse<AzureSdk::EndMinigameResponse>> AzureSdk::EndMinigameAsync(
    std::shared_ptr<EndMinigameRequest> request) {
    // The member is spelled UserProfile in this response, with a capital, where the other replies
    // have userProfile. The member pointer lets the same template serve both spellings.
    return ExecuteReplyProfileRequest(endMinigameRequest, std::move(request),
                                      &EndMinigameResponse::UserProfile);
}
