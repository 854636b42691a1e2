// Stand-in until the bags manager lands; it replaces this file with the real implementation.
#include "meta/economy/BagsManager.h"

#include <vector>

#include "online/AzureSdk.h"

BagsManager::BagsManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler)
    : GameplayManagerComponent(std::move(azureSdk), std::move(errorHandler)) {
    OnProfileRefresh();
    if (this->azureSdk)
        this->azureSdk->OnUserProfileCacheUpdated.Register<&BagsManager::OnProfileRefresh>(this);
}

BagsManager::~BagsManager() {
    if (azureSdk) azureSdk->OnUserProfileCacheUpdated.Unregister<&BagsManager::OnProfileRefresh>(this);
}

void BagsManager::Finalize() {
    if (azureSdk) azureSdk->OnUserProfileCacheUpdated.Unregister<&BagsManager::OnProfileRefresh>(this);
    GameplayManagerComponent::Finalize();
}

void BagsManager::OnProfileRefresh() {
    const auto& profile = azureSdk ? azureSdk->userProfileCache() : nullptr;
    if (!profile || !profile->gameProfile) return;
    const Online::Server::Models::BagsProfile& bags = profile->gameProfile->bagsProfile;
    const auto config = azureSdk->GameConfigCache();

    engine::OrderedMap<std::string, std::shared_ptr<BagData>> mirrored;
    for (const auto& [slot, model] : bags.bags) {
        auto bag = std::make_shared<BagData>();
        bag->bagId = model.guid;
        bag->bagModel = std::make_shared<Online::Server::Models::BagModel>(model);
        bag->slot = slot;
        if (config && config->bagsConfig) {
            auto settings = config->bagsConfig->unlockSettings.find(model.bundleId);
            if (settings != config->bagsConfig->unlockSettings.end()) {
                bag->unlockSettings =
                    std::make_shared<const Online::Server::Models::BagUnlockSettings>(settings->second);
                if (settings->second.unlockCost) bag->unlockCost = *settings->second.unlockCost;
            }
        }
        if (model.isUnlocking) bag->timer = Online::Timer::Start(model.secondsToUnlock, nullptr);
        mirrored[model.guid] = std::move(bag);
    }
    bagDataCache_ = std::move(mirrored);
    freeBagTimer_ = Online::Timer::Start(bags.secondsToNextFreeBag, nullptr);
}

void BagsManager::OnLazyUpdate() {
    if (freeBagTimer_) freeBagTimer_->Update(true);
    for (const auto& [id, bag] : bagDataCache_)
        if (bag->timer) bag->timer->Update(true);
}
