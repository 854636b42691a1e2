#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/tasks/Task.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/AsyncResponse.h"
#include "online/models/MatchRecords.h"
#include "online/models/TournamentRecords.h"

class FreeKicksGameModeData;  // the free-kick match model (match/)

// Stand-in until the tournament manager lands; it replaces this file with the real manager of the hub,
// keeping these members. Its start-up loads the active tournaments once; no tournament becomes current by
// itself (tests set one), so finding a tournament match answers "Cannot find tournament." until then.
class TournamentManager : public GameplayManagerComponent {
public:
    using Tournament = Online::Server::Models::Tournament;
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using MatchData = Online::Server::Models::MatchData;

    enum class TournamentOpResultEnum : std::int32_t { InvalidId = 0, Success = 1, Failed = 2 };

    TournamentManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    // Loads the active tournaments once.
    engine::Task<> Initialize();
    // Stops the update loop and drops every listener of the tournament-state event.
    void Cleanup();
    void Finalize() override;

    bool IsLoaded() const { return loaded_; }
    const std::vector<Tournament>& ActiveTournaments() const { return activeTournaments_; }

    // The tournament the player currently plays, or null; its arenaId picks the arena of its matches.
    const Tournament* CurrentTournament() const { return currentTournament_.get(); }
    void SetCurrentTournament(std::shared_ptr<const Tournament> tournament) {
        currentTournament_ = std::move(tournament);
    }

    // The current tournament's next match (none given: the current one). Without a current tournament the
    // reply is the error 7001 "Cannot find tournament." without a request.
    engine::Task<AsyncResponse<FindMatchResponse>> FindMatchAndPurchaseAsync(
        std::optional<std::string> tournamentId);
    // (scored, conceded, shots) of a finished match; the score rules come with the real manager.
    std::tuple<std::int32_t, std::int32_t, std::int32_t> GetProcessedMatchValues(
        const FreeKicksGameModeData& match) const;
    // Sends the finish of the current tournament's match without waiting for it: Success once it is on its
    // way, Failed without a current tournament.
    TournamentOpResultEnum SendFinishMatch(std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
                                           std::shared_ptr<MatchData> metaData);

private:
    static engine::Task<AsyncResponse<FindMatchResponse>> FindMatchRoutine(
        std::shared_ptr<TournamentManager> self, std::string tournamentId);

    bool loaded_ = false;
    std::vector<Tournament> activeTournaments_;
    std::shared_ptr<const Tournament> currentTournament_;
};
