#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/tasks/Task.h"
#include "frame/spine/CallbackGenerics.h"
#include "meta/competition/RankingManagerBase.h"
#include "online/models/LeaderboardRecords.h"

// Keeps the global top list and the entries around the player. Loads when the player's career points in the
// cached profile change (a player without points gets the first load from the first periodic check, ten
// seconds after start-up), and when the data are older than 30 minutes. Failures stay silent and keep the
// cached lists. Main thread only.
class GlobalRankManager : public RankingManagerBase {
public:
    using GenericLeaderboardEntry = Online::Server::Models::GenericLeaderboardEntry;

    // Raised after each successful load.
    static EmptyVoidDelegate GlobalRankUpdatedEvent;

    GlobalRankManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    const std::vector<GenericLeaderboardEntry>& GetCachedTopRanks() const { return cachedTopRanks_; }
    const std::vector<GenericLeaderboardEntry>& GetCachedAroundMe() const { return cachedAroundMe_; }
    // Reloads; true also when the load failed (the cached lists then stay).
    engine::Task<bool> ForceRefreshGlobalLeaderboard();
    void OnProfileRefresh() override;

    // The career points at the last profile check.
    std::int64_t cachedPoints() const { return cachedPoints_; }

protected:
    engine::Task<> CheckProfileAsync() override;
    engine::Task<> LoadStaleDataAsync() override { return LoadDataAsync(); }

private:
    engine::Task<> LoadDataAsync();

    std::vector<GenericLeaderboardEntry> cachedTopRanks_;
    std::vector<GenericLeaderboardEntry> cachedAroundMe_;
    std::int64_t cachedPoints_ = 0;
};
