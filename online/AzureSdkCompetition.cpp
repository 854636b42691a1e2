// The client's endpoint operations for divisions, global rank and tournaments.
#include "online/AzureSdk.h"
#include "online/AzureSdkExecution.h"

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;
using Online::Server::Models::LoginRequest;
using Online::Server::Models::LoginResponse;
using Online::Server::Models::ShopItemAdded;
using Online::Server::Models::UserProfile;
using Online::Server::Models::UserProperties;

// ---- Divisions and global rank ----

engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardResult>> AzureSdk::GetDivisionLeaderboardAsync() {
    // The reply can carry a user profile beside the leaderboard, and that profile is stored on the
    // way through.
    return ExecuteReplyProfileRequest(getDivisionLeaderboardRequest, std::make_shared<EmptyRequest>(),
                                      &DivisionLeaderboardResult::userProfile);
}

// Returns the same result type as GetDivisionLeaderboardAsync but through plain ExecuteRequest, so
// a userProfile inside this reply is not stored.
engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardResult>>
AzureSdk::GetPreviousDivisionLeaderboardAsync() {
    return ExecuteRequest(getPreviousDivisionLeaderboardRequest, std::make_shared<EmptyRequest>());
}

// A single entry with no profile handling: the response reaches the caller just as ExecuteRequest
// produced it, after any retries.
engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardEntry>> AzureSdk::GetDivisionEntryAsync() {
    return ExecuteRequest(getDivisionEntryRequest, std::make_shared<EmptyRequest>());
}

// The returned profile is given to the caller only; this path does not call SetUserProfile.
engine::Task<AsyncResponse<UserProfile>> AzureSdk::MarkDivisionResultPresentedAsync() {
    return ExecuteRequest(markDivisionResultPresentedRequest, std::make_shared<EmptyRequest>());
}

engine::Task<AsyncResponse<AzureSdk::GlobalLeaderboardResult>> AzureSdk::GetGlobalLeaderboardAsync() {
    return ExecuteRequest(getGlobalLeaderboardRequest, std::make_shared<EmptyRequest>());
}

// ---- Tournaments ----

std::shared_ptr<AzureSdk::TournamentIdRequest> AzureSdk::TournamentRequest(std::string tournamentId) {
    // Builds a fresh record for each call. That matters because ExecuteRequest writes a request id
    // into the record, and tournament calls may overlap.
    auto request = std::make_shared<TournamentIdRequest>();
    request->tournamentId = std::move(tournamentId);
    return request;
}

engine::Task<AsyncResponse<AzureSdk::Tournaments>> AzureSdk::GetActiveTournamentsAsync() {
    // Sends the client's ready-made empty record, which must not be null or ExecuteRequest throws.
    return ExecuteRequest(getActiveTournamentsRequest, basicEmptyRequest);
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::GetUserTournamentsInfoAsync() {
    return ExecuteRequest(getUserTournamentsInfoRequest, basicEmptyRequest);
}

engine::Task<AsyncResponse<AzureSdk::LeaderboardSimpleResult>> AzureSdk::GetTournamentLeaderboardAsync(
    std::string tournamentId) {
    // The id is moved into the record, which the running request then owns, so nothing depends on
    // the caller's string.
    return ExecuteRequest(getTournamentLeaderboardRequest, TournamentRequest(std::move(tournamentId)));
}

engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::JoinTournamentAsync(
    std::string tournamentId) {
    // Joining stores the profile found in the reply. The find, end and replay calls below return
    // the same type but leave the stored profile as it is.
    return ExecuteReplyProfileRequest(joinTournamentRequest, TournamentRequest(std::move(tournamentId)),
                                      &UserTournamentsInfo::userProfile);
}

// Retries happen inside ExecuteRequest, so the caller sees one final response, not the separate
// attempts.
engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::FindTournamentMatchAsync(
    std::string tournamentId) {
    return ExecuteRequest(findTournamentMatchRequest, TournamentRequest(std::move(tournamentId)));
}

// Gathers the loose values into one record. Scored and conceded are both plain integers next to
// each other, so swapped arguments would compile without complaint.
engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::EndTournamentMatchAsync(
    std::string tournamentId, std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
    std::shared_ptr<MatchData> metaData) {
    auto request = std::make_shared<TournamentMatchEnd>();
    request->tournamentId = std::move(tournamentId);
    request->pointsScored = scored;
    request->pointsConceded = conceded;
    request->shots = nShots;
    // The match data is shared, not copied: a caller that keeps its pointer must leave the data
    // alone until the task completes.
    request->metadata = std::move(metaData);
    return EndTournamentMatchAsync(std::move(request));
}

// Sends the record as given, with no check of the points or shots on the client side.
engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::EndTournamentMatchAsync(
    std::shared_ptr<TournamentMatchEnd> request) {
    return ExecuteRequest(endTournamentMatchRequest, std::move(request));
}

// Needs only the tournament id; the reply is the same tournament information the other match calls
// return.
engine::Task<AsyncResponse<AzureSdk::UserTournamentsInfo>> AzureSdk::ReplayTournamentMatchAsync(
    std::string tournamentId) {
    return ExecuteRequest(replayTournamentMatchRequest, TournamentRequest(std::move(tournamentId)));
}
