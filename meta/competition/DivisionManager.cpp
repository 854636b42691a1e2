// Stand-in until the division manager lands; it replaces this file with the real implementation.
#include "meta/competition/DivisionManager.h"

#include <utility>

#include "online/AzureSdk.h"

DivisionManager::DivisionManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> DivisionManager::Initialize() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    engine::Task<AsyncResponse<AzureSdk::DivisionLeaderboardResult>> loading =
        azureSdk->GetDivisionLeaderboardAsync();
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    if (loading.IsCompletedSuccessfully() && loading.Result().IsValidReponse()) {
        cachedLeaderboard_ = loading.Result().payload->divisionLeaderboard;
        isLoaded_ = true;
    }
}
