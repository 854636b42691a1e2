#pragma once

#include <memory>

#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "meta/hub/GameplayManagerComponent.h"
#include "online/models/RequestRecords.h"

// Stand-in until the shop manager lands; it replaces this file with the real manager of the hub, keeping
// these members. A refresh loads the shop and keeps the reply; errors go to the error handler.
class ShopManager : public GameplayManagerComponent {
public:
    using GetShopResult = Online::Server::Models::GetShopResult;

    ShopManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);

    engine::Task<> RefreshShopAsync();

    // The last shop loaded, or null.
    std::shared_ptr<const GetShopResult> GetShopDataCache() const { return shopCache_; }
    // When the shop last loaded; the minimum date before it has.
    engine::DateTime LastRefreshDt() const { return lastRefreshDt_; }

private:
    std::shared_ptr<const GetShopResult> shopCache_;
    engine::DateTime lastRefreshDt_;
};
