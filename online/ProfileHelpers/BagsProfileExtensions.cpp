/*
 * Finds a bag by its guid and sums up the currencies of a reward. GetTotalCurrencies merges the
 * values of all reward items by currency id, and Count is the number of ids in that result. The
 * generic-currency check reads the items directly and needs the configuration to recognise shards;
 * its short overload takes that from the cached session data.
 */
#include "online/ProfileHelpers/BagsProfileExtensions.h"

#include "engine/core/OrderedMap.h"
#include "online/IOnlineCaches.h"
#include "online/ProfileHelpers/SaturatingInt32.h"

using namespace Online::Server::Models;

namespace {

bool HasRewardItems(const CurrencyRewards* rewards) {
    return rewards != nullptr && !rewards->currencyRewards.empty();
}

// The inventory's rule: the shard currency of a character or of a gear item, else a generic currency.
bool IsShardCurrency(const std::string& currencyId, const PublicGameConfig* config) {
    // Without a configuration no id is known as a shard, so the check below passes any reward that
    // has items.
    if (config == nullptr) return false;
    if (config->charactersConfig) {
        for (const auto& [id, model] : config->charactersConfig->characterModelsDict)
            if (model.currencyId == currencyId) return true;
    }
    if (config->gearConfig) {
        for (const auto& [id, model] : config->gearConfig->gearModelsDict)
            if (model.currencyId == currencyId) return true;
    }
    return false;
}

}  // namespace

const BagModel* BagsProfileExtensions::GetBagModel(const BagsProfile* bagsProfile, const std::string& bagId) {
    if (bagsProfile == nullptr) return nullptr;
    for (const auto& [slot, bag] : bagsProfile->bags) {
        // Compares the guid stored in the bag, not the slot key. The pointer is valid as long as
        // the profile's bags stay unchanged.
        if (bag.guid == bagId) return &bag;
    }
    return nullptr;
}

std::optional<std::vector<CurrencyValue>> BagsProfileExtensions::GetTotalCurrencies(
    const CurrencyRewards* rewards) {
    // No reward items gives nullopt; items that hold no currency values give an empty list. Count
    // returns 0 for both.
    if (!HasRewardItems(rewards)) return std::nullopt;
    engine::OrderedMap<std::string, std::int32_t> totals;
    for (const CurrencyRewardItem& item : rewards->currencyRewards) {
        for (const CurrencyValue& value : item.currencyValues) {
            // Gold 50, gems 5 and gold 20 end as gold 70 and gems 5, for a Count of 2. This relies
            // on a new id starting at zero.
            std::int32_t& total = totals[value.id];
            // Saturating, so a huge sum stops at the int32 limit and does not wrap to a negative
            // amount.
            total = SaturatingInt32::Add(total, value.value);
        }
    }
    std::vector<CurrencyValue> result;
    result.reserve(totals.size());
    for (const auto& [id, total] : totals) result.push_back(CurrencyValue{id, total});
    return result;
}

std::int32_t BagsProfileExtensions::Count(const CurrencyRewards* rewards) {
    const auto totals = GetTotalCurrencies(rewards);
    return totals ? static_cast<std::int32_t>(totals->size()) : 0;
}

bool BagsProfileExtensions::ContainsOnlyGenericCurrencies(const CurrencyRewards* rewards,
                                                          const PublicGameConfig* config) {
    // A reward without items is not "only generic", although no shard was found in it.
    if (!HasRewardItems(rewards)) return false;
    for (const CurrencyRewardItem& item : rewards->currencyRewards) {
        for (const CurrencyValue& value : item.currencyValues) {
            if (IsShardCurrency(value.id, config)) return false;
        }
    }
    return true;
}

bool BagsProfileExtensions::ContainsOnlyGenericCurrencies(const CurrencyRewards* rewards) {
    const IOnlineCaches* caches = IOnlineCaches::Instance();
    // The local shared pointer keeps the configuration alive during the call below, which gets a
    // bare pointer.
    const auto config = caches ? caches->GameConfig() : nullptr;
    return ContainsOnlyGenericCurrencies(rewards, config.get());
}
