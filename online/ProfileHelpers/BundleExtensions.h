#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "online/models/BagRecords.h"
#include "online/models/CommonRecords.h"
#include "online/models/GameConfigRecords.h"

// Questions about bundles (every reward and cost is one), their amounts and the rarity labels.
class BundleExtensions {
public:
    using ValueRange = Online::Server::Models::ValueRange;
    using CurrencyValue = Online::Server::Models::CurrencyValue;
    using BundleItemType = Online::Server::Models::BundleItemType;
    using BundleItemBase = Online::Server::Models::BundleItemBase;
    using BundleItemAmount = Online::Server::Models::BundleItemAmount;
    using BundleModel = Online::Server::Models::BundleModel;
    using BundleConfig = Online::Server::Models::BundleConfig;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    // `from` when both ends agree, else 0 (a range has no single amount). No range: 0.
    static std::int32_t AsInt(const ValueRange* range);
    // Adds both ends, stopping at the ends of int32. Nothing for a missing range.
    static void Add(ValueRange* range, const ValueRange& other);
    // No range counts as zero.
    static bool IsZero(const ValueRange* range);
    static bool IsRange(const ValueRange* range);

    // {referenceId, AsInt(amount)}.
    static CurrencyValue GetSingleCurrency(const BundleItemAmount& item);
    // The single item's currency and fixed amount; {"Currency_None", 0} for a bundle of any other size.
    static CurrencyValue GetCostBundleCurrencyValue(const BundleModel* bundle,
                                                    const BundleConfig* bundleConfig);

    // Whether the item, followed through its item tables, stands for one kind of thing, and which. Rarity and
    // Currency items do; Bundle items do not; BundleItem and BundleItemUnique answer from their table. A
    // table that is missing, empty, or leads back into itself answers false with the item's own type. A type
    // this game does not know answers false with the item's type and logs "<type> not implemented!".
    static bool IsSingleBundleItemType(const BundleItemBase& item, const PublicGameConfig* config,
                                       BundleItemType& type);

    // How many things the bundle shows: the sum of the fixed amounts of its rarity and shard items, or when
    // that is 0 the number of distinct generic currencies in it. Sums stop at the ends of int32.
    static std::int32_t GetTotalItemCount(const BundleModel* bundle, const PublicGameConfig* config);
    // Amounts per rarity id and per shard icon of the bundle's rarity and item-table entries.
    static engine::OrderedMap<std::string, ValueRange> GetGuaranteedItemCount(const BundleModel* bundle,
                                                                              const PublicGameConfig* config);

    // "RARITY_COMMON" and its kin for the rarity ids of the game (compared exactly); any other id unchanged.
    static std::string GetRarityTextId(const std::string& rarityId);
    // The localised text of GetRarityTextId for a known id; any other id unchanged.
    static std::string GetRarityName(const std::string& rarityId);
};
