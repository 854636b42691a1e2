// Bag routes. Rules (the clocks themselves are BagTimers'):
// - refresh-bags answers the profile with its clocks brought up to date;
// - claim-free-bag opens a bag of the free-bag queue at once and answers its rewards, as the free-bag screen
//   shows them; a bag id not in the queue is refused (InvalidBagId);
// - start-bag-unlock starts a slot bag's countdown of its bundle's unlock time; one bag unlocks at a time
//   (BagUnlockQueueFull), and a bag unlocks once (BagUnlockAlreadyStarted);
// - skip-bag-timer takes skipBag_skipDurationHours off an unlocking bag, once per bag and
// skipBag_allowedCount
//   times per reset period (GameLogicError); a bag that is not unlocking cannot skip (BagUnlockNotReady);
// - claim-bag opens a slot bag whose countdown has ended (BagUnlockNotReady before);
// - finish-bag-unlock opens a slot bag at once for its configured cost scaled to the time left, rounded up
//   (the full cost when its unlock has not started), as the bag screen prices it (NotEnoughCurrency);
// - an opened bag counts for the bag-opening mission tasks; an unknown bag id is InvalidBagId.
#include <cmath>

#include "online/models/RequestRecords.h"
#include "standin/Server.h"
#include "standin/Wallet.h"
#include "standin/routes/BagTimers.h"
#include "standin/routes/MissionProgress.h"
#include "standin/routes/RouteSupport.h"
#include "standin/routes/Routes.h"

namespace standin::routes {
namespace {

using namespace Online::Server::Models;

// The slot of a bag, nullopt when no slot holds it.
std::optional<std::int32_t> SlotOf(const GameProfile& game, const std::string& bagId) {
    for (const auto& [slot, bag] : game.bagsProfile.bags) {
        if (bag.guid == bagId) return slot;
    }
    return std::nullopt;
}

ApiReply OpenBag(Turn& turn, const BagModel& bag, bool freeBag) {
    std::optional<std::vector<CurrencyRewardItem>> items =
        turn.rewards.Grant(turn.player.game(), bag.bundleId);
    if (!items)
        return Refuse(CustomResultCode::InvalidBundleId, "The bag's bundle is not in the configuration");
    MissionProgress::BagOpened(turn, freeBag);
    ClaimBagResponse response;
    Rewards::Append(response.rewardsList, *items);
    response.userProfile = ProfileCopy(turn.player);
    return Reply(response);
}

CurrencyValue FinishCost(const Turn& turn, const BagModel& bag) {
    if (!turn.config.bagsConfig) return {};
    auto settings = turn.config.bagsConfig->unlockSettings.find(bag.bundleId);
    if (settings == turn.config.bagsConfig->unlockSettings.end() || !settings->second.unlockCost) return {};
    CurrencyValue cost = *settings->second.unlockCost;
    const std::int64_t total = settings->second.unlockTimeInSeconds;
    if (bag.isUnlocking && total > 0) {
        const std::int64_t left = BagTimers::SecondsLeft(turn, bag);
        cost.value = static_cast<std::int32_t>(
            std::ceil(static_cast<float>(left) / static_cast<float>(total) * static_cast<float>(cost.value)));
    }
    return cost;
}

bool AnotherBagUnlocking(const Turn& turn, const std::string& bagId) {
    for (const auto& [slot, bag] : turn.player.game().bagsProfile.bags) {
        if (bag.guid != bagId && bag.isUnlocking && BagTimers::SecondsLeft(turn, bag) > 0) return true;
    }
    return false;
}

}  // namespace

void RegisterBags(Server& server) {
    server.Handle("POST", "/game/refresh-bags", [&server](const ApiRequest& request) {
        return WithPlayer<EmptyRequest>(server, request,
                                        [](Turn& turn, EmptyRequest&) { return Reply(turn.player.profile); });
    });

    server.Handle("POST", "/game/claim-free-bag", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimBagRequest>(server, request, [](Turn& turn, ClaimBagRequest& body) {
            std::vector<BagModel>& queue = turn.player.game().bagsProfile.freeBags;
            auto bag = std::find_if(queue.begin(), queue.end(),
                                    [&](const BagModel& b) { return b.guid == body.bagId; });
            if (bag == queue.end()) return Refuse(CustomResultCode::InvalidBagId, "No free bag has that id");
            const BagModel opened = *bag;
            const bool wasFull = turn.config.bagsConfig && static_cast<std::int32_t>(queue.size()) >=
                                                               turn.config.bagsConfig->freeBagMaxCount;
            queue.erase(bag);
            if (wasFull) BagTimers::RestartFreeBagCountdown(turn);
            return OpenBag(turn, opened, true);
        });
    });

    server.Handle("POST", "/game/start-bag-unlock", [&server](const ApiRequest& request) {
        return WithPlayer<StartBagUnlockRequest>(
            server, request, [](Turn& turn, StartBagUnlockRequest& body) {
                const std::optional<std::int32_t> slot = SlotOf(turn.player.game(), body.bagId);
                if (!slot) return Refuse(CustomResultCode::InvalidBagId, "No bag slot holds that bag");
                BagModel& bag = turn.player.game().bagsProfile.bags[*slot];
                if (bag.isUnlocking)
                    return Refuse(CustomResultCode::BagUnlockAlreadyStarted, "The bag is unlocking already");
                if (AnotherBagUnlocking(turn, bag.guid))
                    return Refuse(CustomResultCode::BagUnlockQueueFull, "Another bag is unlocking");
                BagTimers::SetSecondsLeft(turn, bag, BagTimers::UnlockSeconds(turn, bag.bundleId));
                return Reply(turn.player.profile);
            });
    });

    server.Handle("POST", "/game/skip-bag-timer", [&server](const ApiRequest& request) {
        return WithPlayer<SkipBagTimerWithAdRequest>(
            server, request, [](Turn& turn, SkipBagTimerWithAdRequest& body) {
                GameProfile& game = turn.player.game();
                const std::optional<std::int32_t> slot = SlotOf(game, body.bagId);
                if (!slot) return Refuse(CustomResultCode::InvalidBagId, "No bag slot holds that bag");
                BagModel& bag = game.bagsProfile.bags[*slot];
                if (!bag.isUnlocking)
                    return Refuse(CustomResultCode::BagUnlockNotReady, "The bag is not unlocking");
                if (bag.hasSkippedTimeWithAd)
                    return Refuse(CustomResultCode::GameLogicError,
                                  "The bag has skipped time with an ad already");
                const GeneralConfig& general = turn.config.generalConfig;
                if (game.bagsProfile.skipBagTimerAdsWatchedCount >= general.skipBag_allowedCount)
                    return Refuse(CustomResultCode::GameLogicError, "No ad skips are left for now");
                const auto skip =
                    static_cast<std::int64_t>(std::llround(general.skipBag_skipDurationHours * 3600.0));
                BagTimers::SetSecondsLeft(turn, bag, BagTimers::SecondsLeft(turn, bag) - skip);
                bag.hasSkippedTimeWithAd = true;
                if (game.bagsProfile.skipBagTimerAdsWatchedCount == 0)
                    game.bagsProfile.resetSkipBagAdsWatchedCountTimestamp =
                        turn.nowSeconds + std::int64_t{general.skipBag_countResetCooldownHours} * 3600;
                ++game.bagsProfile.skipBagTimerAdsWatchedCount;
                ++game.shopProfile.adsWatched;
                return Reply(turn.player.profile);
            });
    });

    server.Handle("POST", "/game/claim-bag", [&server](const ApiRequest& request) {
        return WithPlayer<ClaimBagRequest>(server, request, [](Turn& turn, ClaimBagRequest& body) {
            GameProfile& game = turn.player.game();
            const std::optional<std::int32_t> slot = SlotOf(game, body.bagId);
            if (!slot) return Refuse(CustomResultCode::InvalidBagId, "No bag slot holds that bag");
            const BagModel bag = game.bagsProfile.bags[*slot];
            if (!bag.isUnlocking || BagTimers::SecondsLeft(turn, bag) > 0)
                return Refuse(CustomResultCode::BagUnlockNotReady, "The bag has not finished unlocking");
            game.bagsProfile.bags.erase(*slot);
            BagTimers::Forget(turn, bag.guid);
            return OpenBag(turn, bag, false);
        });
    });

    server.Handle("POST", "/game/finish-bag-unlock", [&server](const ApiRequest& request) {
        return WithPlayer<FinishBagUnlockWithCurrencyRequest>(
            server, request, [](Turn& turn, FinishBagUnlockWithCurrencyRequest& body) {
                GameProfile& game = turn.player.game();
                const std::optional<std::int32_t> slot = SlotOf(game, body.bagId);
                if (!slot) return Refuse(CustomResultCode::InvalidBagId, "No bag slot holds that bag");
                const BagModel bag = game.bagsProfile.bags[*slot];
                const CurrencyValue cost = FinishCost(turn, bag);
                if (!Wallet::Spend(game.inventoryProfile, cost))
                    return Refuse(CustomResultCode::NotEnoughCurrency,
                                  "Not enough currency to finish the unlock");
                if (cost.id == Wallet::Gems && cost.value > 0)
                    game.shopProfile.gemsSpentOnBagSpeedup += cost.value;
                game.bagsProfile.bags.erase(*slot);
                BagTimers::Forget(turn, bag.guid);
                return OpenBag(turn, bag, false);
            });
    });
}

}  // namespace standin::routes
