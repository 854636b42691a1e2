#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "online/json/Json.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"

namespace helperstest {

using namespace Online::Server::Models;

// A small configuration that goes through the real reader, so the curve links are the resolver's:
//  - Kim: shard currency Shard_Kim, not unlocked by default; power 40..58 over 5 levels, accuracy and
//  curvature
//    10/20/30; gold cost curve of 5 levels (100, 200, 400, 800 for levels 2-5), shard cost curve of 3 levels
//    (10, 20 for levels 2-3), so Kim's maximum level is 3.
//  - Leo: unlocked by default, same curves.
//  - Item_Gear_Ball_Starter: paid in Currency_None, power only, one-level cost curves: a starter item.
//  - Ball_Comet: shard currency Shard_Ball, the three stats on the 3-level curve, Kim's cost curves.
//  - Career steps listed out of order: Career_3 (order 3, from 150, unbounded), Career_1 (0-49, rewards R10
//    at 10 points and R30 at 30), Career_2 (50-149, reward R60 at 60).
//  - Item tables for the bundle rules (see the bundle tests).
inline constexpr std::string_view kConfigJson = R"({
  "cc": {"d": {"Currency_Gold": 1, "Currency_Gems": 1, "Currency_None": 0, "Currency_Tournament_Ticket": 1,
               "Shard_Kim": 2, "Shard_Leo": 2, "Shard_Ball": 2}},
  "vcc": {"d": {
    "Power5": {"cid": "Power5", "c": 5, "pcv_d": {"1": 40, "2": 44, "3": 48, "4": 53, "5": 58}},
    "Stat3": {"cid": "Stat3", "c": 3, "pcv_d": {"1": 10, "2": 20, "3": 30}},
    "Gold5": {"cid": "Gold5", "c": 5, "pcv_d": {"2": 100, "3": 200, "4": 400, "5": 800}},
    "Shard3": {"cid": "Shard3", "c": 3, "pcv_d": {"2": 10, "3": 20}},
    "One": {"cid": "One", "c": 1, "pcv_d": {"1": 0}}
  }},
  "chc": {"cmd": {
    "Kim": {"cid": "Kim", "u": false, "curid": "Shard_Kim",
            "sm": {"pm": "Power5", "am": "Stat3", "cm": "Stat3"}, "cu": {"sc": "Shard3", "gc": "Gold5"}},
    "Leo": {"cid": "Leo", "u": true, "curid": "Shard_Leo",
            "sm": {"pm": "Power5", "am": "Stat3", "cm": "Stat3"}, "cu": {"sc": "Shard3", "gc": "Gold5"}}
  }},
  "gc": {"gmd": {
    "Item_Gear_Ball_Starter": {"cid": "Item_Gear_Ball_Starter", "curid": "Currency_None", "sm": {"pm": "Power5", "am": "", "cm": ""},
                     "gu": {"sc": "One", "gc": "One"}, "t": 10},
    "Ball_Comet": {"cid": "Ball_Comet", "curid": "Shard_Ball", "sm": {"pm": "Stat3", "am": "Stat3", "cm": "Stat3"},
                   "gu": {"sc": "Shard3", "gc": "Gold5"}, "t": 10}
  }},
  "bc": {"bmd": {}, "bimd": {
    "Table_Shards": {"id": "Table_Shards", "sin": "icon_shards",
                     "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 1, "id": "Shard_Ball", "c": 1}]},
    "Table_Mixed": {"id": "Table_Mixed", "i": [{"t": 0, "id": "Rare", "c": 1}, {"t": 1, "id": "Currency_Gold", "c": 1}]},
    "Table_Nested": {"id": "Table_Nested", "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 2, "id": "Table_Shards", "c": 1}]},
    "Table_FirstBundle": {"id": "Table_FirstBundle", "i": [{"t": 3, "id": "Bag_Other", "c": 1}]},
    "Table_Empty": {"id": "Table_Empty", "i": []},
    "Table_Self": {"id": "Table_Self", "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 2, "id": "Table_Self", "c": 1}]},
    "Table_A": {"id": "Table_A", "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 2, "id": "Table_B", "c": 1}]},
    "Table_B": {"id": "Table_B", "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 4, "id": "Table_A", "c": 1}]},
    "Table_Unknown": {"id": "Table_Unknown", "i": [{"t": 1, "id": "Shard_Kim", "c": 1}, {"t": 100, "id": "x", "c": 1}]}
  }},
  "ac": {"cmd_dict": {
    "Career_3": {"cid": "Career_3", "o": 3, "minp": 150, "maxp": 0, "rwd_l": [{"rid": "R200", "p": 200, "bid": "b"}]},
    "Career_1": {"cid": "Career_1", "o": 1, "minp": 0, "maxp": 49,
                 "rwd_l": [{"rid": "R10", "p": 10, "bid": "b"}, {"rid": "R30", "p": 30, "bid": "b"}]},
    "Career_2": {"cid": "Career_2", "o": 2, "minp": 50, "maxp": 149, "rwd_l": [{"rid": "R60", "p": 60, "bid": "b"}]}
  }}
})";

inline std::shared_ptr<PublicGameConfig> MakeConfig() {
    auto config = std::make_shared<PublicGameConfig>();
    std::string error;
    EXPECT_TRUE(json::Read(kConfigJson, *config, &error)) << error;
    return config;
}

inline InventoryProfile Inventory(std::initializer_list<std::pair<const char*, std::int32_t>> held) {
    InventoryProfile inventory;
    for (const auto& [id, value] : held)
        inventory.currenciesDict.insert_or_assign(id, CurrencyValue{id, value});
    return inventory;
}

inline CurrencyValue Cv(std::string id, std::int32_t value) {
    return CurrencyValue{std::move(id), value};
}

inline BundleItemAmount Item(BundleItemType type, std::string id, std::int32_t from, std::int32_t to) {
    BundleItemAmount item;
    item.type = type;
    item.referenceId = std::move(id);
    item.amount = std::make_shared<ValueRange>(ValueRange{from, to});
    return item;
}

inline BundleItemAmount Item(BundleItemType type, std::string id, std::int32_t amount) {
    return Item(type, std::move(id), amount, amount);
}

inline BundleModel Bundle(std::vector<BundleItemAmount> items) {
    BundleModel bundle;
    bundle.items = std::move(items);
    return bundle;
}

}  // namespace helperstest
