/*
 * Reloads the global ranking when the player's career points change or when a refresh is forced.
 * Both ways end in LoadDataAsync, which sends through the manager's gate, replaces the top ranks
 * and the ranks around the player together, and then calls MarkLoaded with the update event. A
 * failed reply leaves both lists as they were.
 */
#include "meta/competition/GlobalRankManager.h"

#include <utility>

#include "meta/competition/GatedRequest.h"
#include "online/AzureSdk.h"

EmptyVoidDelegate GlobalRankManager::GlobalRankUpdatedEvent;

GlobalRankManager::GlobalRankManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : RankingManagerBase(std::move(azureSdk), std::move(errorHandler)) {}

void GlobalRankManager::OnProfileRefresh() {
    engine::Task<> checking = CheckProfileAsync();
    (void)checking;
}

engine::Task<> GlobalRankManager::CheckProfileAsync() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    // A missing SDK, user profile or game profile counts as 0 points.
    const std::int64_t points =
        profile && profile->gameProfile ? profile->gameProfile->arenaProfile.careerPoints : 0;
    if (points == cachedPoints_) co_return;
    // Stored before the load starts, so another profile event with the same points during the
    // request returns at the comparison above instead of queuing a second load.
    cachedPoints_ = points;
    engine::Task<> loading = LoadDataAsync();
    co_await loading;
}

// Goes straight to the load without comparing points, which also picks up changes made by other
// players.
engine::Task<bool> GlobalRankManager::ForceRefreshGlobalLeaderboard() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    engine::Task<> loading = LoadDataAsync();
    co_await loading;
    co_return true;
}

engine::Task<> GlobalRankManager::LoadDataAsync() {
    const std::shared_ptr<GameplayManagerComponent> self = shared_from_this();
    // The send function owns its own reference to the SDK and does not depend on the manager.
    const std::shared_ptr<AzureSdk> sdk = azureSdk;
    engine::Task<AsyncResponse<Leaderboards::GlobalLeaderboardResult>> loadingRanks =
        GatedRequest::Send<Leaderboards::GlobalLeaderboardResult>(
            getDataSemaphore, [sdk] { return sdk->GetGlobalLeaderboardAsync(); }, "get-global-leaderboard");
    const AsyncResponse<Leaderboards::GlobalLeaderboardResult> reply = co_await loadingRanks;
    if (reply.error || !reply.payload) co_return;
    cachedTopRanks_ = reply.payload->topRanks;
    cachedAroundMe_ = reply.payload->aroundMe;
    MarkLoaded(GlobalRankUpdatedEvent);
}
