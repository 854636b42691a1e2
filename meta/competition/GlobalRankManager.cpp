// Stand-in until the global rank manager lands; it replaces this file with the real implementation.
#include "meta/competition/GlobalRankManager.h"

#include <utility>

#include "online/AzureSdk.h"

GlobalRankManager::GlobalRankManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> GlobalRankManager::Initialize() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    const auto& profile = azureSdk->userProfileCache();
    const std::int64_t careerPoints =
        profile && profile->gameProfile ? profile->gameProfile->arenaProfile.careerPoints : 0;
    if (careerPoints == 0) co_return;
    engine::Task<AsyncResponse<AzureSdk::GlobalLeaderboardResult>> loading =
        azureSdk->GetGlobalLeaderboardAsync();
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    if (loading.IsCompletedSuccessfully() && loading.Result().IsValidReponse()) {
        topRanks_ = loading.Result().payload->topRanks;
        isLoaded_ = true;
    }
}
