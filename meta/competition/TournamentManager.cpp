// Stand-in until the tournament manager lands; it replaces this file with the real implementation.
#include "meta/competition/TournamentManager.h"

#include <utility>

#include "frame/spine/GlobalCallbacks.h"
#include "online/AzureSdk.h"

namespace {

using Online::Server::CustomResultCode;
using Online::Server::Models::EndpointError;

}  // namespace

TournamentManager::TournamentManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> TournamentManager::Initialize() {
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    std::shared_ptr<TournamentManager> self = std::static_pointer_cast<TournamentManager>(shared_from_this());
    engine::Task<AsyncResponse<Online::Server::Models::Tournaments>> loading =
        sdk->GetActiveTournamentsAsync();
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    if (loading.IsCompletedSuccessfully() && loading.Result().IsValidReponse())
        self->activeTournaments_ = loading.Result().payload->tournaments;
    self->loaded_ = true;
}

void TournamentManager::Cleanup() {
    StopLazyUpdate();
    GlobalCallbacks::TournamentStateUpdated.UnregisterAll();
}

void TournamentManager::Finalize() {
    try {
        Cleanup();
    } catch (...) {
    }
    GameplayManagerComponent::Finalize();
}

engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>>
TournamentManager::FindMatchAndPurchaseAsync(std::optional<std::string> tournamentId) {
    std::string id =
        tournamentId ? *tournamentId : (currentTournament_ ? currentTournament_->id : std::string());
    if (id.empty()) {
        AsyncResponse<FindMatchResponse> refused;
        refused.error = std::make_shared<EndpointError>();
        refused.error->code = CustomResultCode::InvalidTournament;
        refused.error->message = "Cannot find tournament.";
        return engine::FromResult(std::move(refused));
    }
    return FindMatchRoutine(std::static_pointer_cast<TournamentManager>(shared_from_this()), std::move(id));
}

engine::Task<AsyncResponse<TournamentManager::FindMatchResponse>> TournamentManager::FindMatchRoutine(
    std::shared_ptr<TournamentManager> self, std::string tournamentId) {
    engine::Task<AsyncResponse<Online::Server::UserTournamentsInfo>> finding =
        self->azureSdk->FindTournamentMatchAsync(tournamentId);
    AsyncResponse<Online::Server::UserTournamentsInfo> reply = co_await finding;
    AsyncResponse<FindMatchResponse> result;
    result.error = reply.error;
    if (reply.payload) {
        auto entry = reply.payload->tournaments.find(tournamentId);
        if (entry != reply.payload->tournaments.end() && entry->second.currentMatch)
            result.payload = entry->second.currentMatch->matchInfo;
    }
    co_return result;
}

std::tuple<std::int32_t, std::int32_t, std::int32_t> TournamentManager::GetProcessedMatchValues(
    const FreeKicksGameModeData& match) const {
    (void)match;
    return {0, 0, 0};
}

TournamentManager::TournamentOpResultEnum TournamentManager::SendFinishMatch(
    std::int32_t scored, std::int32_t conceded, std::int32_t nShots, std::shared_ptr<MatchData> metaData) {
    if (!currentTournament_) return TournamentOpResultEnum::Failed;
    engine::Task<AsyncResponse<Online::Server::UserTournamentsInfo>> sending =
        azureSdk->EndTournamentMatchAsync(currentTournament_->id, scored, conceded, nShots,
                                          std::move(metaData));
    (void)sending;
    return TournamentOpResultEnum::Success;
}
