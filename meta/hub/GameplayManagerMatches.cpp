// The hub's match-making by game mode.
#include <utility>

#include "match/model/FreeKicksGameModeData.h"
#include "meta/competition/TournamentManager.h"
#include "meta/hub/GameplayManager.h"
#include "meta/hub/MatchReports.h"
#include "online/AzureSdk.h"

namespace {

using Online::Server::Models::FindMatchRequest;
using Online::Server::Models::FindMatchResponse;
using Online::Server::Models::GameModeType;

}  // namespace

// The league, intro and tournament finders differ only in the server call they start. Each hands
// the model and the running task to CompleteMatch, which waits for the reply and fills the model.
engine::Task<std::shared_ptr<GameModeData>> GameplayManager::FindLeagueMatch(
    std::shared_ptr<FreeKicksGameModeData> match) {
    auto request = std::make_shared<FindMatchRequest>();
    request->gameModeType = GameModeType::FreeKicks;
    // A match without a league sends an empty league id.
    request->leagueId = match->LeagueId.value_or("");
    return CompleteMatch(std::move(match), azureSdk->FindMatchAsync(std::move(request)));
}

engine::Task<std::shared_ptr<GameModeData>> GameplayManager::FindIntroMatch(
    std::shared_ptr<FreeKicksGameModeData> match) {
    auto request = std::make_shared<FindMatchRequest>();
    request->gameModeType = GameModeType::IntroMatch;
    return CompleteMatch(std::move(match), azureSdk->FindMatchAsync(std::move(request)));
}

engine::Task<std::shared_ptr<GameModeData>> GameplayManager::FindTournamentMatch(
    std::shared_ptr<FreeKicksGameModeData> match) {
    return CompleteMatch(std::move(match), tournamentManager->FindMatchAndPurchaseAsync(std::nullopt));
}

// Asks no server: the task is already finished and holds null, the same result CompleteMatch gives
// when a reply has no payload.
engine::Task<std::shared_ptr<GameModeData>> GameplayManager::FindMinigameMatch(
    std::shared_ptr<MinigameGameModeData> match) {
    (void)match;
    return engine::FromResult(std::shared_ptr<GameModeData>());
}

// Both parameters are taken by value, so the coroutine owns the model and the running task while
// it is suspended.
engine::Task<std::shared_ptr<GameModeData>> GameplayManager::CompleteMatch(
    std::shared_ptr<FreeKicksGameModeData> match, engine::Task<AsyncResponse<FindMatchResponse>> finding) {
    // The error handler is a member and is used after the wait, so the manager must not be
    // destroyed in between.
    const std::shared_ptr<GameplayManager> keepAlive = shared_from_this();
    // Waiting on the wrapper instead of the task itself lets a failed call reach the error handler
    // below instead of throwing here.
    auto found = engine::WhenCompleted(finding);
    co_await found;
    const std::shared_ptr<FindMatchResponse> payload = errorHandler.GetPayloadWithErrorHandling(finding);
    // Null tells the caller that no match was found; the model has not been given an opponent.
    if (!payload) co_return nullptr;
    // A reply the model cannot take (no character, no bot) faults the task: the status becomes Failed.
    MatchReports::LoadOpponent(*match, *payload);
    co_return match;
}
