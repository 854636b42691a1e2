#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/AsyncResponse.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/TournamentRecords.h"

class FreeKicksGameModeData;  // the free-kick match model (match/)

// Mirrors the server's tournaments and the player's progress in them, and derives from them the one state of
// the current tournament that the tournament screens show. Reloads itself every ten minutes (checked every
// ten seconds, sooner when the state says the server has moved on), and performs the tournament actions:
// join, find a match (the entry fee is taken from the cached wallet), finish, replay, load a leaderboard.
// Also holds the tournament score formula of the result screens.
//
// Times are the device's clock (TimerUtility), compared with the tournaments' Unix seconds. Every server
// request but the replay goes through one gate, released as soon as each reply arrives. Failures are kept in
// LastError and show no popup of their own; a finish that never reached the server (or whose reply was lost)
// is kept and sent again, with the same request id, before the next request-match and before the next
// reload, so the server counts it once and does not keep the match waiting. Main thread only.
class TournamentManager : public GameplayManagerComponent {
public:
    using Tournament = Online::Server::Models::Tournament;
    using TournamentRound = Online::Server::Models::TournamentRound;
    using TournamentMatchEnd = Online::Server::Models::TournamentMatchEnd;
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using MatchData = Online::Server::Models::MatchData;
    using LeaderboardSimpleResult = Online::Server::Models::LeaderboardSimpleResult;
    using EndpointError = Online::Server::Models::EndpointError;
    using UserTournamentsInfo = Online::Server::UserTournamentsInfo;
    using UserTournamentInfo = Online::Server::UserTournamentInfo;
    using UserTournamentRoundInfo = Online::Server::UserTournamentRoundInfo;

    // The highest tournament format this client plays.
    static constexpr std::int32_t Version = 1;
    static constexpr std::int32_t MaximumPlayerGoals = 5;
    static constexpr std::int64_t refreshPeriodSeconds = 10 * 60;
    static constexpr double refreshCheckPeriodSeconds = 10.0;
    // Rounds open this long after their start and close this long before their end.
    static constexpr std::int64_t paddingSeconds = 3 * 60;

    enum class TournamentManagerState : std::int32_t { NotLoaded = 0, Loading = 1, Loaded = 2 };
    enum class TournamentOpResultEnum : std::int32_t { InvalidId = 0, Success = 1, Failed = 2 };
    enum class EventState : std::int32_t {
        StateCanJoin = 0,         // first round open, not registered
        StateInRound = 1,         // registered, round open, matches left
        StateInRoundMax = 2,      // registered, round open, every match played
        StatePendingJoin = 3,     // first round not open yet, not registered
        StatePendingRound = 4,    // registered, waiting for a round to open
        StatePendingFinish = 5,   // registered, last round closed, tournament not over
        StateFinishedPlayed = 6,  // tournament over, taken part
        StateCannotJoin = 7,      // registration no longer possible
        StateNotPromoted = 8,     // registered, no group in the current round
        StateNoTournament = 9,    // no current tournament and none played
        StateLevelTooLow = 10,    // career rating below the tournaments' requirement
        Undefined = 11,           // not computed yet
    };

    TournamentManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    // Loads, then starts the periodic refresh without waiting for it; its first check runs ten seconds on.
    engine::Task<> Initialize();
    // A full reload (the tournament menu's).
    engine::Task<> ForceRefresh();
    // Stops the update loop and the periodic refresh and drops every listener of TournamentStateUpdated
    // (screens register again after a soft reboot).
    void Cleanup();
    void Finalize() override;

    bool IsTournamentJoined(const std::string& tournamentId) const;
    // The next tournament to show: the earliest start among those that started at most 3 minutes ago or
    // start later. Null without one.
    const Tournament* GetFirstNotStartedTournament() const;
    // The tournament's last loaded leaderboard; null without one.
    std::shared_ptr<const LeaderboardSimpleResult> GetLeaderboard(const Tournament* tournament) const;
    engine::Task<std::shared_ptr<const LeaderboardSimpleResult>> RefreshAndGetLeaderboard(
        Tournament tournament);
    // False without a request in the states that have no leaderboard (can join, cannot join, not promoted,
    // no tournament, not computed) and for no tournament; false when the request fails.
    engine::Task<bool> RefreshLeaderboardAsync(std::optional<Tournament> tournament);

    // No id: the current tournament. InvalidId, without a request, for an id no active tournament has.
    engine::Task<TournamentOpResultEnum> JoinTournament(std::optional<std::string> tournamentId);
    // The current tournament's next match (or that of the active tournament with the id). Without such a
    // tournament: the error 7001 "Cannot find tournament." and no request. A found match takes the entry fee
    // from the cached wallet, without a profile event.
    engine::Task<AsyncResponse<FindMatchResponse>> FindMatchAndPurchaseAsync(
        std::optional<std::string> tournamentId);
    // The same for a given tournament, without the fee. A reply without the tournament's waiting match is
    // the error 7003.
    engine::Task<AsyncResponse<FindMatchResponse>> FindMatchAsync(Tournament tournament);

    // Sends the current tournament's finish without waiting for it. Success when the current round is still
    // running by the device's clock. After the round's end it sends a lost match (0, 4, 5, no report) and
    // answers Failed, as without a current tournament (then nothing is sent).
    TournamentOpResultEnum SendFinishMatch(std::int32_t scored, std::int32_t conceded, std::int32_t nShots,
                                           std::shared_ptr<MatchData> metaData);
    TournamentOpResultEnum SendFinishMatch(const Tournament& tournament, std::int32_t scored,
                                           std::int32_t conceded, std::int32_t nShots,
                                           std::shared_ptr<MatchData> metaData);
    // Buys back the last match of the open round; the tournament state is not taken from the reply.
    engine::Task<TournamentOpResultEnum> ReplayMatchAsync(Tournament tournament);

    // (scored, conceded, shots) of a finished match: goals in the first five kicks, one more for the winner
    // who scored in sudden death; shots is the match's current round, at most 5.
    static std::tuple<std::int32_t, std::int32_t, std::int32_t> GetProcessedMatchValues(
        const FreeKicksGameModeData& match);
    // 10 x goals - 5 x conceded + 20, plus 25 - 5 x shots for a win in four shots or fewer; 5 when any value
    // is negative (a forfeit). Not clamped to the display range.
    static std::int32_t GetScoreFromProcessedValues(std::int32_t goals1, std::int32_t goals2,
                                                    std::int32_t shots);
    static std::int32_t GetMinScore() { return 5; }
    static std::int32_t GetMaxScore() { return 60; }

    // ---- State ----
    bool ClientVersionTooLow() const { return clientVersionTooLow_; }
    const std::shared_ptr<const UserTournamentsInfo>& FullUserState() const { return fullUserState_; }
    const std::vector<Tournament>& ActiveTournaments() const { return activeTournaments_; }
    const std::shared_ptr<const FindMatchResponse>& currentMatchParameters() const {
        return currentMatchParameters_;
    }
    const std::shared_ptr<const EndpointError>& LastError() const { return lastError_; }
    EventState CurrentState() const { return currentState_; }
    EventState PreviousState() const { return previousState_; }
    // The tournament the player plays now; its arenaId picks the arena of its matches. Null without one.
    const Tournament* CurrentTournament() const { return currentTournament_.get(); }
    // Null when the server's currentRound is outside the tournament's rounds.
    const TournamentRound* CurrentRound() const;
    std::int32_t CurrentRoundIndex() const { return currentRoundIndex_; }
    const UserTournamentInfo* CurrentTournamentInfo() const { return currentTournamentInfo_.get(); }
    // Null also when the player's info holds fewer rounds than the current index.
    const UserTournamentRoundInfo* CurrentRoundInfo() const { return currentRoundInfo_.get(); }
    std::int64_t CurrentMaxMatches() const { return currentMaxMatches_; }
    std::int64_t CurrentPlayedMatches() const { return currentPlayedMatches_; }
    // 1 January 1601 UTC while unset.
    engine::DateTime NextRoundStartTime() const { return nextRoundStartTime_; }
    engine::DateTime CurrentTournamentFinishTime() const { return currentTournamentFinishTime_; }
    std::vector<UserTournamentInfo> JoinedTournaments() const;
    TournamentManagerState LoadedState() const { return loadedState_; }
    bool IsLoaded() const { return loadedState_ == TournamentManagerState::Loaded; }
    // A finish waiting to be sent again.
    bool HasPendingFinish() const { return pendingFinish_ != nullptr; }

    // Replaces what the server said and computes the state again, as a load would; for tests that have no
    // server.
    void SetDataForTesting(std::vector<Tournament> activeTournaments,
                           std::shared_ptr<const UserTournamentsInfo> userState);

    // Unset date-times (NextRoundStartTime, CurrentTournamentFinishTime).
    static engine::DateTime UnsetTime();

private:
    struct PendingFinish {
        Tournament tournament;
        std::shared_ptr<TournamentMatchEnd> request;  // keeps its request id between sends
    };

    engine::Task<> LoadDataAsync();
    engine::Task<bool> RefreshActiveTournamentsAsync();
    engine::Task<bool> RefreshUserInfoAsync();
    engine::Task<> RefreshIfNeededAsync();
    engine::Task<AsyncResponse<FindMatchResponse>> FindAndPurchaseAsync(Tournament tournament);
    // The finish as the game sends it: the manager is Loading meanwhile, and a success is announced.
    engine::Task<TournamentOpResultEnum> FinishMatchAsync(Tournament tournament,
                                                          std::shared_ptr<TournamentMatchEnd> request);
    // One send of a finish and what follows its success (state, missions, leaderboard). A send without an
    // answer is kept for sending again; a refused one is dropped.
    engine::Task<TournamentOpResultEnum> SendFinishAsync(Tournament tournament,
                                                         std::shared_ptr<TournamentMatchEnd> request);
    // Sends a kept finish again; true when none is left waiting.
    engine::Task<bool> ResendPendingFinishAsync();

    // True when the data should be reloaded. Raises TournamentStateUpdated when the state changed.
    bool RefreshCurrentState();
    bool ComputeState();
    void RefreshFirstCurrentTournament();
    const UserTournamentInfo* FindUserEntry(const std::string& tournamentId) const;
    const UserTournamentInfo* GetLastCompletedTournament() const;
    bool CheckRatingTooLow() const;
    void TakeEntryFee(const Tournament& tournament);
    void SetFullUserState(std::shared_ptr<const UserTournamentsInfo> state);
    std::shared_ptr<TournamentManager> Self();

    bool clientVersionTooLow_ = false;
    std::shared_ptr<const UserTournamentsInfo> fullUserState_;
    std::vector<Tournament> activeTournaments_;
    std::shared_ptr<const FindMatchResponse> currentMatchParameters_;
    std::map<std::string, std::shared_ptr<const LeaderboardSimpleResult>> leaderboards_;
    std::shared_ptr<const EndpointError> lastError_;
    EventState currentState_ = EventState::Undefined;
    std::shared_ptr<const Tournament> currentTournament_;
    std::int32_t currentRoundIndex_ = 0;
    // Views into fullUserState_ that keep it alive.
    std::shared_ptr<const UserTournamentInfo> currentTournamentInfo_;
    std::shared_ptr<const UserTournamentRoundInfo> currentRoundInfo_;
    std::int64_t currentMaxMatches_ = 0;
    std::int64_t currentPlayedMatches_ = 0;
    engine::DateTime nextRoundStartTime_;
    engine::DateTime currentTournamentFinishTime_;
    engine::AsyncSemaphore getDataSemaphore{1, 1};
    TournamentManagerState loadedState_ = TournamentManagerState::NotLoaded;
    engine::DateTime lastRefreshedTime_;
    EventState previousState_ = EventState::Undefined;
    engine::CancellationTokenSource periodicRefreshCTS;
    bool periodicRefreshStarted_ = false;
    std::shared_ptr<PendingFinish> pendingFinish_;
};
