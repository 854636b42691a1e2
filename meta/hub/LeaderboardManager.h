#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/MatchRecords.h"

class FreeKicksGameModeData;  // the free-kick match model (match/)

// Posts the results and forfeits of league matches (and of the intro match) and keeps the server's last
// reply for the end-of-game screen and the main menu. Posts run one at a time. Every post, result or forfeit,
// raises OnLeagueGameFinishedAndReceivedResults once when it has ended, whether it succeeded, failed or
// threw, so a screen waiting for it never waits for ever. A retried post keeps its request id, so a reply
// lost on the way never counts a match twice. Main thread only.
class LeaderboardManager : public GameplayManagerComponent {
public:
    using LeagueMatchFinishedRequest = Online::Server::Models::LeagueMatchFinishedRequest;
    using ForfeitMatchRequest = Online::Server::Models::ForfeitMatchRequest;
    using MatchResult = Online::Server::Models::MatchResult;
    using LeaderboardEntriesResult = Online::Server::Models::LeaderboardEntriesResult;

    LeaderboardManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    // Marks the manager initialised; no server call.
    engine::Task<> Initialize();
    bool IsInitialized() const { return isInitialized_; }

    // Posts a league or intro result ("/game/match-finished").
    engine::Task<> OnGameFinishedAsync(std::shared_ptr<LeagueMatchFinishedRequest> request);
    // Posts the forfeit of a league match ("/game/forfeit-match"): a loss with 3 strikes whatever the rounds.
    engine::Task<> ForfeitMatch(std::shared_ptr<FreeKicksGameModeData> matchModel);
    // Posts a forfeit request built already.
    engine::Task<> ForfeitMatchAsync(std::shared_ptr<ForfeitMatchRequest> request);

    void ResetLastMatchResult() { leagueMatchFinishedResponse_.reset(); }

    // The last accepted reply; null at creation, while a post runs, after a failed post and after a reset.
    std::shared_ptr<const Online::Server::Models::LeagueMatchFinishedResponse> LeagueMatchFinishedResponse()
        const {
        return leagueMatchFinishedResponse_;
    }
    // The reply's match result, or null.
    std::shared_ptr<const MatchResult> lastMatchResult() const;
    // The match id of the post that ended last (success or failure); none before the first. The end screen
    // waits for its own match's post with it, never taking a reply left from an earlier one.
    const std::optional<std::optional<std::string>>& LastEndedPostMatchId() const { return lastEndedPost_; }

    // Developer hook of the debug panel; does nothing.
    void CheatSetTopLeaderboard(const LeaderboardEntriesResult& results,
                                const std::string& overrideLeagueId) {
        (void)results;
        (void)overrideLeagueId;
    }

private:
    engine::Task<> PostAsync(std::shared_ptr<LeagueMatchFinishedRequest> request, bool forfeit);

    std::shared_ptr<const Online::Server::Models::LeagueMatchFinishedResponse> leagueMatchFinishedResponse_;
    engine::AsyncSemaphore getDataSemaphore{1, 1};
    bool isInitialized_ = false;
    std::optional<std::optional<std::string>> lastEndedPost_;
};
