// Stand-in until the shop manager lands; it replaces this file with the real implementation.
#include "meta/economy/ShopManager.h"

#include <utility>

#include "frame/spine/TimerUtility.h"
#include "online/AzureSdk.h"

ShopManager::ShopManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {}

engine::Task<> ShopManager::RefreshShopAsync() {
    const std::shared_ptr<GameplayManagerComponent> keepAlive = shared_from_this();
    engine::Task<AsyncResponse<GetShopResult>> loading =
        azureSdk->GetShopAsync(std::make_shared<Online::Server::Models::GetShopRequest>());
    auto loaded = engine::WhenCompleted(loading);
    co_await loaded;
    if (std::shared_ptr<GetShopResult> shop = errorHandler.GetPayloadWithErrorHandling(loading)) {
        shopCache_ = std::move(shop);
        lastRefreshDt_ = TimerUtility::CurrentTime();
    }
}
