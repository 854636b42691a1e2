/*
 * Derives what the player can do with a bag from its model, its local countdown and the cached
 * profile and configuration, and prices an early finish. The state queries read the timer afresh,
 * while unlockCost holds the price as of the last SetUnlockCost call.
 */
#include "meta/economy/BagData.h"

#include <algorithm>
#include <cmath>

#include "frame/services/IRewardedAds.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

bool BagData::IsUnlocking() const {
    return bagModel && bagModel->isUnlocking && timer && timer->state == Online::Timer::State::Running;
}

bool BagData::CanClaim() const {
    // Needs the timer as well as the model: an unlocking bag without a timer is neither unlocking
    // nor claimable here.
    return bagModel && bagModel->isUnlocking && timer && timer->state == Online::Timer::State::Stopped;
}

bool BagData::CanSkipWithAd() const {
    if (const FTUEManager* ftue = FTUEManager::instance();
        ftue != nullptr && !ftue->IsStepCompleted(Online::Server::Models::FtueStep::StepChangeName))
        return false;
    if (!IRewardedAds::IsAvailable()) return false;
    if (!bagModel || bagModel->hasSkippedTimeWithAd) return false;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto game = online ? online->GameProfile() : nullptr;
    const auto config = online ? online->GameConfig() : nullptr;
    // Without both records the counts cannot be compared, so the skip is refused. With 3 allowed,
    // 2 watched passes and 3 does not.
    if (!game || !config) return false;
    return game->bagsProfile.skipBagTimerAdsWatchedCount < config->generalConfig.skipBag_allowedCount;
}

void BagData::SetUnlockCost() {
    if (!unlockSettings || !unlockSettings->unlockCost) {
        unlockCost.reset();
        return;
    }
    const CurrencyValue& configured = *unlockSettings->unlockCost;
    const std::int64_t secondsRemaining = timer ? timer->SecondsRemaining() : -1;
    if (!timer || secondsRemaining < 0 || unlockSettings->unlockTimeInSeconds <= 0) {
        // An unlock time of 0 has no share of time left to price: the full cost, never a division by zero.
        unlockCost = CurrencyValue{configured.id, configured.value};
        return;
    }
    // Single precision in this order, as the backend charges it.
    const float share = static_cast<float>(secondsRemaining) /
                        static_cast<float>(unlockSettings->unlockTimeInSeconds) *
                        static_cast<float>(configured.value);
    // Kept within int32, whatever the configuration says.
    constexpr float kLimit = 2.0e9f;
    // With 900 of 3600 seconds left and a cost of 100 this gives 25. The clamp comes before the
    // cast because converting an out-of-range float to int32 is undefined.
    const auto cost = static_cast<std::int32_t>(std::clamp(std::ceil(share), -kLimit, kLimit));
    if (unlockCost)
        unlockCost->value = cost;
    else
        unlockCost = CurrencyValue{configured.id, cost};
}
