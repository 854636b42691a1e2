/*
 * Answers what a bundle holds: whether an item stands for one kind of thing, how many things a
 * bundle counts as, which amounts it guarantees and how a rarity is labelled. IsSingle walks item
 * tables found by FindItemModel, and GetTotalItemCount uses its answer to choose which amounts to
 * sum, while GetGuaranteedItemCount looks just one table deep. Amounts are ranges with two ends,
 * added end by end or reduced to one number by AsInt. Nothing is kept between calls, and missing
 * bundles, ranges and configurations are accepted rather than dereferenced.
 */
#include "online/ProfileHelpers/BundleExtensions.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/text/CompositeFormat.h"
#include "frame/localization/LocalizationManager.h"
#include "online/ProfileHelpers/CurrenciesConfigExtensions.h"
#include "online/ProfileHelpers/SaturatingInt32.h"

using namespace Online::Server::Models;

namespace {

std::string TypeName(BundleItemType type) {
    switch (type) {
        case BundleItemType::Rarity:
            return "Rarity";
        case BundleItemType::Currency:
            return "Currency";
        case BundleItemType::BundleItem:
            return "BundleItem";
        case BundleItemType::Bundle:
            return "Bundle";
        case BundleItemType::BundleItemUnique:
            return "BundleItemUnique";
        case BundleItemType::Unknown:
            return "Unknown";
    }
    // Reached when the value matches no enumerator, as a cast number can, so the log line still
    // shows which number came in.
    return std::to_string(static_cast<std::int32_t>(type));
}

// The result points into the configuration's own dictionary, so it must not be used after the
// configuration goes away. IsSingle also relies on that: it recognises a table it is already
// following by its address.
const BundleItemModel* FindItemModel(const PublicGameConfig* config, const std::string& id) {
    if (config == nullptr || config->bundleConfig == nullptr) return nullptr;
    const auto& models = config->bundleConfig->bundleItemModelsDict;
    const auto found = models.find(id);
    return found == models.end() ? nullptr : &found->second;
}

// `path` holds the tables being followed, so a table that names itself, directly or further down, ends the
// walk instead of recursing for ever.
bool IsSingle(const BundleItemBase& item, const PublicGameConfig* config, BundleItemType& type,
              std::vector<const BundleItemModel*>& path) {
    switch (item.type) {
        case BundleItemType::Rarity:
        case BundleItemType::Currency:
            type = item.type;
            return true;
        case BundleItemType::Bundle:
            type = BundleItemType::Bundle;
            return false;
        // Both kinds only refer to a table, so they leave the switch and are resolved below.
        case BundleItemType::BundleItem:
        case BundleItemType::BundleItemUnique:
            break;
        default:
            type = item.type;
            engine::Log::Error(engine::Format("{0} not implemented!", TypeName(item.type)));
            return false;
    }

    const BundleItemModel* model = FindItemModel(config, item.referenceId);
    // These cases are tested before front() is read and before any recursion, so an empty table is
    // never indexed and a loop stops here. The item's own type is reported because no entry can
    // supply one.
    if (model == nullptr || model->itemChances.empty() ||
        std::find(path.begin(), path.end(), model) != path.end()) {
        type = item.type;
        return false;
    }
    // The first entry's type is taken as it stands; every further entry must resolve to that same type.
    type = model->itemChances.front().type;
    // The table stays on the path just while its entries are examined. Because it is taken off
    // again afterwards, two sibling entries may name the same table without being mistaken for a
    // loop.
    path.push_back(model);
    bool single = true;
    for (std::size_t i = 1; i < model->itemChances.size() && single; ++i) {
        // A table of a Rarity entry and a BundleItem entry whose own table holds one Rarity entry
        // gives true with Rarity. With a Currency entry in second place it gives false, yet `type`
        // still says Rarity, so callers must test the result before using the type.
        BundleItemType entryType{};
        single = IsSingle(model->itemChances[i], config, entryType, path) && entryType == type;
    }
    path.pop_back();
    return single;
}

// A missing amount becomes a default range, which lets the callers add it without a null test.
ValueRange AmountOf(const BundleItemAmount& item) {
    return item.amount ? *item.amount : ValueRange{};
}

}  // namespace

// 5 to 5 gives 5, but 5 to 10 gives 0, so a sum built on this leaves out items with a variable
// amount.
std::int32_t BundleExtensions::AsInt(const ValueRange* range) {
    if (range == nullptr) return 0;
    return range->from == range->to ? range->from : 0;
}

// The ends are added independently: 1 to 3 plus 2 to 2 becomes 3 to 5.
void BundleExtensions::Add(ValueRange* range, const ValueRange& other) {
    if (range == nullptr) return;
    range->from = SaturatingInt32::Add(range->from, other.from);
    range->to = SaturatingInt32::Add(range->to, other.to);
}

bool BundleExtensions::IsZero(const ValueRange* range) {
    return range == nullptr || (range->from == 0 && range->to == 0);
}

bool BundleExtensions::IsRange(const ValueRange* range) {
    return range != nullptr && range->from != range->to;
}

CurrencyValue BundleExtensions::GetSingleCurrency(const BundleItemAmount& item) {
    return CurrencyValue{item.referenceId, AsInt(item.amount.get())};
}

// The item's type is not checked, so the result names a currency only when the single item is a
// currency item.
CurrencyValue BundleExtensions::GetCostBundleCurrencyValue(const BundleModel* bundle, const BundleConfig*) {
    if (bundle != nullptr && bundle->items.size() == 1) return GetSingleCurrency(bundle->items.front());
    return CurrencyValue{std::string(CurrenciesConfigExtensions::CurrencyNoneId), 0};
}

bool BundleExtensions::IsSingleBundleItemType(const BundleItemBase& item, const PublicGameConfig* config,
                                              BundleItemType& type) {
    // Each question starts with an empty path, shared by the whole recursion below it.
    std::vector<const BundleItemModel*> path;
    return IsSingle(item, config, type, path);
}

std::int32_t BundleExtensions::GetTotalItemCount(const BundleModel* bundle, const PublicGameConfig* config) {
    if (bundle == nullptr) return 0;
    const CurrenciesConfig* currencies = config ? config->currenciesConfig.get() : nullptr;
    std::int32_t sum = 0;
    engine::OrderedMap<std::string, std::int32_t> genericCounts;
    for (const BundleItemAmount& item : bundle->items) {
        BundleItemType type{};
        // Nested bundles, mixed tables and unresolved items add nothing to either count.
        if (!IsSingleBundleItemType(item, config, type)) continue;
        if (type == BundleItemType::Rarity) {
            sum = SaturatingInt32::Add(sum, AsInt(item.amount.get()));
        } else if (type == BundleItemType::Currency) {
            const CurrencyType* currencyType = nullptr;
            if (currencies != nullptr) {
                // The lookup uses the item's own id even when its type came from a table. An id
                // the currency table lacks is then counted by amount, as shards are.
                const auto found = currencies->dict.find(item.referenceId);
                if (found != currencies->dict.end()) currencyType = &found->second;
            }
            if (currencyType == nullptr || *currencyType == CurrencyType::ShardCurrency) {
                sum = SaturatingInt32::Add(sum, AsInt(item.amount.get()));
            } else {
                // Only the number of keys is read later, so gold listed twice still counts once.
                ++genericCounts[item.referenceId];
            }
        }
    }
    // The two counts are never mixed. Two generic currencies of 100 and 5 give 2, and adding a
    // rarity item with the fixed amount 3 makes the result 3. A rarity item of 1 to 3 sums to 0,
    // so beside one generic currency the result is 1.
    return sum != 0 ? sum : static_cast<std::int32_t>(genericCounts.size());
}

// Entries of the same id merge into one range: 1 to 1 and 1 to 2 under one rarity give 2 to 3.
// Currency, Bundle and BundleItemUnique items are passed over.
engine::OrderedMap<std::string, ValueRange> BundleExtensions::GetGuaranteedItemCount(
    const BundleModel* bundle, const PublicGameConfig* config) {
    engine::OrderedMap<std::string, ValueRange> totals;
    if (bundle == nullptr) return totals;
    for (const BundleItemAmount& item : bundle->items) {
        if (item.type == BundleItemType::Rarity) {
            Add(&totals[item.referenceId], AmountOf(item));
        } else if (item.type == BundleItemType::BundleItem) {
            const BundleItemModel* model = FindItemModel(config, item.referenceId);
            // Icons and rarity ids are keys of the same map, so equal strings would share one
            // total. A table without an icon has no key to be counted under.
            if (model != nullptr && !model->shardIcon.empty()) Add(&totals[model->shardIcon], AmountOf(item));
        }
    }
    return totals;
}

std::string BundleExtensions::GetRarityTextId(const std::string& rarityId) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kTextIds{{
        {"Common", "RARITY_COMMON"},
        {"Rarity_Common_Gear", "RARITY_COMMON"},
        {"Rarity_Common_Character", "RARITY_COMMON"},
        {"Rare", "RARITY_RARE"},
        {"Rarity_Rare_Gear", "RARITY_RARE"},
        {"Rarity_Rare_Character", "RARITY_RARE"},
        {"Epic", "RARITY_EPIC"},
        {"Rarity_Epic_Gear", "RARITY_EPIC"},
        {"Rarity_Epic_Character", "RARITY_EPIC"},
        {"Legendary", "RARITY_LEGENDARY"},
        {"Rarity_Legendary_Gear", "RARITY_LEGENDARY"},
        {"Rarity_Legendary_Character", "RARITY_LEGENDARY"},
    }};
    for (const auto& [id, textId] : kTextIds) {
        if (id == rarityId) return std::string(textId);
    }
    // Handing back the id itself is how GetRarityName learns that it is unknown, so an entry whose
    // text id equals its rarity id would be taken for an unknown one.
    return rarityId;
}

std::string BundleExtensions::GetRarityName(const std::string& rarityId) {
    const std::string textId = GetRarityTextId(rarityId);
    if (textId == rarityId) return rarityId;
    // Without the localisation manager the text reads as a missing one does.
    const LocalizationManager* localization = LocalizationManager::instance();
    // For "Epic" without a manager this gives "[RARITY_EPIC]".
    return localization ? localization->GetString(textId) : "[" + textId + "]";
}
