#pragma once

#include <functional>
#include <string>

#include "frame/spine/InstalledInterface.h"

// The outcome of one rewarded-ad watch. The purchase manager hands it whole to the shop's ad purchase
// request, so the backend sees which ad paid.
struct WatchRewardedAdResult {
    bool success = false;  // the player earned the reward
    std::string error;     // why not, when success is false
    std::string adUnit;
    std::string adPlacement;
    std::string adInstanceId;
    std::string adInstanceName;
    std::string customAdId;  // the id this game gave the watch
};

// Rewarded ads as the meta managers reach them (the purchase manager, the bags' skip with an ad). The ads
// manager installs it while it lives.
class IRewardedAds : public InstalledInterface<IRewardedAds> {
public:
    using RewardedAdCallback = std::function<void(const WatchRewardedAdResult&)>;

    // The error of a watch that could not start.
    static constexpr const char* NotAvailableError = "Ad not available";
    // The error of a watch the player closed before the reward.
    static constexpr const char* CancelledError = "Ad cancelled";

    virtual ~IRewardedAds() = default;

    virtual bool IsRewardedAdAvailable() const = 0;
    // Runs one watch; the callback is called exactly once, when the watch ends.
    virtual void WatchRewardedAd(RewardedAdCallback callback) = 0;

    // Through the installed ads; false when there are none.
    static bool IsAvailable() {
        const IRewardedAds* ads = Instance();
        return ads != nullptr && ads->IsRewardedAdAvailable();
    }
    // Through the installed ads; without any, the callback learns at once that no ad is available.
    static void Watch(RewardedAdCallback callback) {
        if (IRewardedAds* ads = Instance()) {
            ads->WatchRewardedAd(std::move(callback));
            return;
        }
        if (!callback) return;
        WatchRewardedAdResult result;
        result.error = NotAvailableError;
        callback(result);
    }
};
