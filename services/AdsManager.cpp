// Stand-in until the rewarded-ads glue lands; it replaces this file with the real implementation.
#include "services/AdsManager.h"

#include <utility>

#include "engine/crypto/Guid.h"

void AdsManager::OnAwake() {
    IRewardedAds::SetInstance(this);
}

void AdsManager::ResetInstance() {
    StopAllRoutines();
    Finish(Failure("Ad cancelled"));
}

void AdsManager::OnSingletonDestroy() {
    Finish(Failure("Ad cancelled"));
    IRewardedAds::ClearInstance(this);
}

AdsManager::WatchRewardedAdResult AdsManager::Failure(const std::string& error) {
    WatchRewardedAdResult result;
    result.success = false;
    result.error = error;
    return result;
}

void AdsManager::WatchRewardedAd(RewardedAdCallback callback) {
    if (!callback) return;
    if (pending_) {
        callback(Failure("A rewarded ad is playing already"));
        return;
    }
    if (!rewardedAdAvailable) {
        callback(Failure("No rewarded ad is available"));
        return;
    }
    pending_ = std::move(callback);
    spinner_ = std::make_unique<ServerCallSpinner>(true);
    StartRoutine(PlayAd());
}

engine::Routine AdsManager::PlayAd() {
    co_await engine::NextFrame{};
    if (!nextWatchRewards) {
        Finish(Failure("Ad cancelled"));
        co_return;
    }
    WatchRewardedAdResult result;
    result.success = true;
    result.adUnit = "DummyAdUnit";
    result.adPlacement = "DummyAdPlacement";
    result.adInstanceName = "Dummy";
    result.adInstanceId = engine::Guid::NewGuid().ToString();
    result.customAdId = engine::Guid::NewGuid().ToString();
    Finish(result);
}

void AdsManager::Finish(const WatchRewardedAdResult& result) {
    spinner_.reset();
    RewardedAdCallback callback = std::move(pending_);
    pending_ = nullptr;
    if (callback) callback(result);
}
