#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/competition/RankingManagerBase.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/ProfileRecords.h"

// Keeps the leaderboard of the player's current division, the final leaderboard of the previous one and the
// player's place in each. Loads at start-up, again whenever the player's division standing in the cached
// profile changes (its id, score, leaderboard or start), and when the data are older than 30 minutes. A
// division reply brings the player's profile, whose event starts a check of its own: a reply that changes the
// standing causes that one more load, but a load started that way never starts another. Failures stay silent
// and keep the cached lists. Main thread only.
class DivisionManager : public RankingManagerBase {
public:
    using DivisionLeaderboardEntry = Online::Server::Models::DivisionLeaderboardEntry;
    using LeaderboardProfile = Online::Server::Models::LeaderboardProfile;
    using UserProfile = Online::Server::Models::UserProfile;

    // Positions: the player's place counted from 1, or these.
    static constexpr std::int32_t notFoundPosition = -1;
    static constexpr std::int32_t noPreviousLeaderboardPosition = -1000;

    // Raised after each successful load.
    static EmptyVoidDelegate DivisionUpdatedEvent;

    DivisionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    const std::vector<DivisionLeaderboardEntry>& GetCachedLeaderboard() const { return cachedLeaderboard_; }
    const std::vector<DivisionLeaderboardEntry>& GetCachedPreviousLeaderboard() const {
        return cachedPreviousLeaderboard_;
    }
    // Reloads the current division (not the previous one); the cached list afterwards.
    engine::Task<std::vector<DivisionLeaderboardEntry>> ForceRefreshDivision();
    // Marks the end-of-period result as shown, in the cached profile at once (kept also when the request
    // fails); the server's profile, or null on failure.
    engine::Task<std::shared_ptr<UserProfile>> MarkDivisionResultPresented();
    void OnProfileRefresh() override;

    std::int32_t cachedPosition() const { return cachedPosition_; }
    std::int32_t cachedPreviousPosition() const { return cachedPreviousPosition_; }
    // The division standing at the last load; none before the first profile check.
    const std::optional<LeaderboardProfile>& cachedProfile() const { return cachedProfile_; }
    // From the cached user profile; 0 without one.
    std::int32_t currentDivisionId() const;
    std::int32_t previousDivisionId() const;
    std::int64_t currentDivisionStartTimestamp() const;

    // 1 + the index of the player's row, or notFoundPosition.
    static std::int32_t PositionOf(const std::vector<DivisionLeaderboardEntry>& board,
                                   const std::string& accountId);

protected:
    engine::Task<> CheckProfileAsync() override { return OnProfileRefreshAsync(false); }
    engine::Task<> LoadStaleDataAsync() override { return LoadDataAsync(false, false); }

private:
    engine::Task<> OnProfileRefreshAsync(bool startedByOwnReply);
    engine::Task<> LoadDataAsync(bool forceRefreshPrevious, bool startedByOwnReply);
    // False when the reply brought nothing: the whole load ends there.
    engine::Task<bool> LoadPreviousDataAsync();
    const LeaderboardProfile* ProfileStanding() const;
    std::string AccountId() const;

    std::optional<LeaderboardProfile> cachedProfile_;
    std::vector<DivisionLeaderboardEntry> cachedLeaderboard_;
    std::vector<DivisionLeaderboardEntry> cachedPreviousLeaderboard_;
    std::int32_t cachedPosition_ = notFoundPosition;
    std::int32_t cachedPreviousPosition_ = notFoundPosition;
    // While a division request of this manager is on the wire, and whether a profile event started it.
    bool divisionRequestInFlight_ = false;
    bool inFlightStartedByOwnReply_ = false;
};
