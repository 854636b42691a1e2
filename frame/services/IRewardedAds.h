#pragma once

#include <functional>
#include <string>
#include <utility>

#include "frame/spine/InstalledInterface.h"

// Rewarded ads as the managers and screens below the platform services reach them. The ads manager
// installs it while it lives; with nothing installed no ad is ever available.
class IRewardedAds : public InstalledInterface<IRewardedAds> {
public:
    // The outcome of one watch.
    struct WatchRewardedAdResult {
        bool success = false;  // the player earned the reward
        std::string error;     // why not, when success is false
        std::string adUnit;
        std::string adPlacement;
        std::string adInstanceId;
        std::string adInstanceName;
        std::string customAdId;  // the id the game gave this watch; the backend gets it with the purchase
    };
    using RewardedAdCallback = std::function<void(const WatchRewardedAdResult&)>;

    virtual ~IRewardedAds() = default;

    // A rewarded ad is loaded and can be shown.
    virtual bool IsRewardedAdAvailable() const = 0;
    // Plays one rewarded ad; the callback runs exactly once with the outcome, also when the ad cannot
    // start.
    virtual void WatchRewardedAd(RewardedAdCallback callback) = 0;

    // Through the installed ads; false when there are none.
    static bool Available() {
        const IRewardedAds* ads = Instance();
        return ads != nullptr && ads->IsRewardedAdAvailable();
    }
    // Through the installed ads; without any the callback gets a failed result at once.
    static void Watch(RewardedAdCallback callback) {
        if (IRewardedAds* ads = Instance()) {
            ads->WatchRewardedAd(std::move(callback));
            return;
        }
        WatchRewardedAdResult result;
        result.error = "No rewarded ads in this game";
        if (callback) callback(result);
    }
};
