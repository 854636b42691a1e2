#pragma once

#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "frame/services/IRewardedAds.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/ui/PopupFactory.h"

// Stand-in until the rewarded-ads glue lands; it replaces this file with the real ads manager.
// There is no ad network here: a watch shows the server-call spinner for one frame and then ends as
// `nextWatchRewards` says, with the development substitute's ids ("Dummy", "DummyAdUnit",
// "DummyAdPlacement", fresh GUIDs). Every watch calls back exactly once: at once with a failure when no ad
// is available or another ad plays, and with "Ad cancelled" when a soft reboot or the manager's end cuts it
// short. Installed as the game's rewarded ads while it lives.
class AdsManager : public PersistentSingleton<AdsManager>, public IRewardedAds {
public:
    // Whether an ad can be shown, and whether the next watches earn their reward.
    bool rewardedAdAvailable = true;
    bool nextWatchRewards = true;

    bool IsRewardedAdAvailable() const override { return rewardedAdAvailable; }
    void WatchRewardedAd(RewardedAdCallback callback) override;

    bool IsWatching() const { return static_cast<bool>(pending_); }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine PlayAd();
    // Ends the watch in progress with this result; nothing when none runs.
    void Finish(const WatchRewardedAdResult& result);
    static WatchRewardedAdResult Failure(const std::string& error);

    RewardedAdCallback pending_;
    std::unique_ptr<ServerCallSpinner> spinner_;
};
