#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "online/json/Json.h"

// The small records shared by every section of the game configuration: amounts, ranges, and the currency and
// rarity tables.

namespace Online::Server::Models {

// An integer range; equal ends make a fixed amount.
struct ValueRange {
    std::int32_t from = 0;  // "f"
    std::int32_t to = 0;    // "t"
    static const json::Schema& JsonSchema();
};

// An amount of one currency: rewards, costs and display events everywhere.
struct CurrencyValue {
    std::string id;          // "id"
    std::int32_t value = 0;  // "v"
    static const json::Schema& JsonSchema();
};

// Travels as a number.
enum class CurrencyType : std::int32_t {
    None = 0,           // the entry that names the none-currency id
    Generic = 1,        // gold, gems, tickets
    ShardCurrency = 2,  // the shards of one character or gear item
};

struct CurrenciesConfig {
    engine::OrderedMap<std::string, CurrencyType> dict;  // "d": currency id -> type
    static const json::Schema& JsonSchema();
};

// Travels as a number.
enum class RarityType : std::int32_t {
    Character = 100,
    Gear = 200,
    Currency = 300,
};

struct Rarity {
    std::string id;          // "id", e.g. "Rarity_Rare_Gear"
    RarityType type{};       // "t"
    std::int32_t order = 0;  // "o": the character and gear menus sort by it
    static const json::Schema& JsonSchema();
};

struct RarityConfig {
    engine::OrderedMap<std::string, Rarity> dict;  // "d": rarity id -> grade
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
