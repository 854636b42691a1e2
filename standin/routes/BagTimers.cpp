/*
 * Turns the absolute times kept in the account's "bags" part into the seconds the game is shown,
 * and back. Refresh does the main work: it settles the unlock ends of the slot bags, then fills
 * the free-bag queue, then clears an ad-skip count that has run out. SetSecondsLeft, Forget and
 * RestartFreeBagCountdown change the same stored times between refreshes. All times are compared
 * with turn.nowSeconds, so one turn sees one moment.
 */
#include "standin/routes/BagTimers.h"

#include <algorithm>

namespace standin::routes {
namespace {

using Online::Server::Models::BagModel;
using Online::Server::Models::BagsProfile;

constexpr const char* kUnlockEnds = "unlockEnds";
constexpr const char* kNextFreeBag = "nextFreeBag";

std::int64_t FreeBagPeriod(const Turn& turn) {
    return turn.config.bagsConfig ? std::max<std::int64_t>(turn.config.bagsConfig->freeBagTimer, 0) : 0;
}

}  // namespace

std::int64_t BagTimers::UnlockSeconds(const Turn& turn, const std::string& bundleId) {
    if (!turn.config.bagsConfig) return 0;
    auto settings = turn.config.bagsConfig->unlockSettings.find(bundleId);
    return settings == turn.config.bagsConfig->unlockSettings.end()
               ? 0
               : std::max<std::int64_t>(settings->second.unlockTimeInSeconds, 0);
}

std::int64_t BagTimers::SecondsLeft(const Turn& turn, const BagModel& bag) {
    if (!bag.isUnlocking) return UnlockSeconds(turn, bag.bundleId);
    const nlohmann::json& ends = turn.player.account["play"]["bags"][kUnlockEnds];
    // Without a stored end the bag's own seconds stand in. With one, an end of 1000 gives 60 at
    // time 940, and 0 at 1200 because of the clamp.
    if (!ends.is_object() || !ends.contains(bag.guid) || !ends[bag.guid].is_number_integer())
        return std::max<std::int64_t>(bag.secondsToUnlock, 0);
    return std::max<std::int64_t>(ends[bag.guid].get<std::int64_t>() - turn.nowSeconds, 0);
}

void BagTimers::SetSecondsLeft(Turn& turn, BagModel& bag, std::int64_t seconds) {
    seconds = std::max<std::int64_t>(seconds, 0);
    bag.isUnlocking = true;
    bag.secondsToUnlock = seconds;
    turn.player.Side("bags")[kUnlockEnds][bag.guid] = turn.nowSeconds + seconds;
}

void BagTimers::Forget(Turn& turn, const std::string& guid) {
    // Indexing creates a null entry when there are no ends yet, and erasing by key from a
    // non-object throws, hence the check.
    nlohmann::json& ends = turn.player.Side("bags")[kUnlockEnds];
    if (ends.is_object()) ends.erase(guid);
}

void BagTimers::RestartFreeBagCountdown(Turn& turn) {
    turn.player.Side("bags")[kNextFreeBag] = turn.nowSeconds + FreeBagPeriod(turn);
    turn.player.game().bagsProfile.secondsToNextFreeBag = FreeBagPeriod(turn);
}

std::optional<std::int32_t> BagTimers::FreeSlot(const Turn& turn) {
    const std::int64_t slots = turn.config.bagsConfig ? turn.config.bagsConfig->defaultBagMaxCount : 0;
    // Without a bags configuration the limit is 0 and no slot is found; 64 caps the search
    // whatever is configured.
    for (std::int32_t slot = 0; slot < slots && slot < 64; ++slot) {
        if (!turn.player.game().bagsProfile.bags.contains(slot)) return slot;
    }
    return std::nullopt;
}

BagModel BagTimers::NewBag(Turn& turn, const std::string& bundleId) {
    BagModel bag;
    bag.guid = turn.NewId("bag-");
    bag.bundleId = bundleId;
    bag.secondsToUnlock = UnlockSeconds(turn, bundleId);
    return bag;
}

void BagTimers::Refresh(Turn& turn) {
    BagsProfile& bags = turn.player.game().bagsProfile;
    nlohmann::json& side = turn.player.Side("bags");
    if (!side[kUnlockEnds].is_object()) side[kUnlockEnds] = nlohmann::json::object();
    nlohmann::json& ends = side[kUnlockEnds];

    // Unlocks: a bag first seen unlocking keeps the seconds its profile showed, counted from now.
    nlohmann::json kept = nlohmann::json::object();
    for (auto& [slot, bag] : bags.bags) {
        if (bag.isUnlocking) {
            if (!ends.contains(bag.guid) || !ends[bag.guid].is_number_integer())
                ends[bag.guid] = turn.nowSeconds + std::max<std::int64_t>(bag.secondsToUnlock, 0);
            // Only the ends copied into `kept` survive, so an end whose bag has left its slot or
            // no longer unlocks is dropped here.
            kept[bag.guid] = ends[bag.guid];
        }
        bag.secondsToUnlock = SecondsLeft(turn, bag);
    }
    ends = std::move(kept);

    // Free bags.
    const std::int64_t period = FreeBagPeriod(turn);
    const std::int32_t capacity = turn.config.bagsConfig ? turn.config.bagsConfig->freeBagMaxCount : 0;
    if (!side[kNextFreeBag].is_number_integer())
        side[kNextFreeBag] =
            turn.nowSeconds + (bags.secondsToNextFreeBag > 0 ? bags.secondsToNextFreeBag : period);
    std::int64_t next = side[kNextFreeBag].get<std::int64_t>();
    const auto* stage = Rewards::CareerStage(turn.config, turn.player.game().arenaProfile.careerPoints);
    // The stage pointer is tested before its bundle is read. A period of 0 is ruled out because
    // `next` would then never move and the loop would fill the queue at once.
    const bool canRefill = period > 0 && capacity > 0 && stage && turn.rewards.Knows(stage->freeBagBundleId);
    if (canRefill) {
        // Bags missed while the player was away are caught up: with next 100, period 60 and time
        // 250, an empty queue of four gets three bags and `next` becomes 280, 30 seconds away.
        // With room for two, it fills and waits a full 60.
        while (static_cast<std::int32_t>(bags.freeBags.size()) < capacity && next <= turn.nowSeconds) {
            bags.freeBags.push_back(NewBag(turn, stage->freeBagBundleId));
            next += period;
        }
    }
    // A countdown that cannot bring a bag now waits a whole period, so the game never asks every second.
    if (!canRefill || static_cast<std::int32_t>(bags.freeBags.size()) >= capacity)
        next = turn.nowSeconds + period;
    side[kNextFreeBag] = next;
    bags.secondsToNextFreeBag = std::max<std::int64_t>(next - turn.nowSeconds, 0);

    // Ad skips.
    if (bags.skipBagTimerAdsWatchedCount > 0 && bags.resetSkipBagAdsWatchedCountTimestamp > 0 &&
        bags.resetSkipBagAdsWatchedCountTimestamp <= turn.nowSeconds)
        bags.skipBagTimerAdsWatchedCount = 0;
}

}  // namespace standin::routes
