#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/CommonRecords.h"

// Bundles (every reward is one), bags held in slots and unlocked over time, promotion popups, item pools, and
// the bot opponent that match-making returns.

namespace Online::Server::Models {

struct AccuracyData;  // MatchRecords.h: where a bot aims

// Configuration side.

struct BagUnlockSettings {
    std::string bundleId;                       // "id"
    std::int64_t unlockTimeInSeconds = 0;       // "ut"
    std::shared_ptr<CurrencyValue> unlockCost;  // "uc": the price of the full unlock time
    static const json::Schema& JsonSchema();
};

// Section "bagc".
struct BagsConfig {
    std::int32_t freeBagMaxCount = 0;                                   // "fbmc"
    std::int64_t freeBagTimer = 0;                                      // "fbt"
    std::int64_t defaultBagMaxCount = 0;                                // "dbmc": number of bag slots
    engine::OrderedMap<std::string, BagUnlockSettings> unlockSettings;  // "us": bag bundle id -> rules
    static const json::Schema& JsonSchema();
};

// Travels as a number.
enum class BundleItemType : std::int32_t {
    Rarity = 0,            // referenceId names a rarity
    Currency = 1,          // a currency
    BundleItem = 2,        // an item table of bundleItemModelsDict
    Bundle = 3,            // another bundle
    BundleItemUnique = 4,  // an item table of bundleItemModelsDict
    Unknown = 100,
};

struct BundleItemBase {
    BundleItemType type{};    // "t"
    std::string referenceId;  // "id"
    static const json::Schema& JsonSchema();
};

struct BundleItemAmount : BundleItemBase {
    std::shared_ptr<ValueRange> amount;  // "a"
    static const json::Schema& JsonSchema();
};

struct BundleItemChance : BundleItemBase {
    std::int32_t chance = 0;  // "c": weight within its table
    static const json::Schema& JsonSchema();
};

// A weighted table of entries.
struct BundleItemModel {
    std::string id;                             // "id"
    std::vector<BundleItemChance> itemChances;  // "i"
    std::string shardIcon;                      // "sin"
    static const json::Schema& JsonSchema();
};

struct BundleDetails {
    std::string displayName;                // "n"
    std::string displayNameLocalizationId;  // "nl": takes precedence when not empty
    std::string subtitleLocaleId;           // "stl"
    std::string icon;                       // "i"
    std::string model;                      // "m": the bag model the opening screen shows
    static const json::Schema& JsonSchema();
};

struct BundleModel {
    std::string id;                          // "id"
    std::vector<BundleItemAmount> items;     // "i"
    std::shared_ptr<BundleDetails> details;  // "d": may be absent
    std::string shardIcon;                   // "sin"
    static const json::Schema& JsonSchema();
};

struct BundlePormotionPopupData {
    std::string shopItemId;          // "sid"
    std::string templateVariantId;   // "pvid"
    std::int32_t cooldownHours = 0;  // "ch": 0 or less uses the shop item's own timer
    std::string popupTitleId;        // "ptid"
    std::string tagId;               // "tid"
    static const json::Schema& JsonSchema();
};

// Section "bc".
struct BundleConfig {
    engine::OrderedMap<std::string, BundleModel> bundleModelsDict;                           // "bmd"
    engine::OrderedMap<std::string, BundleItemModel> bundleItemModelsDict;                   // "bimd"
    engine::OrderedMap<std::string, BundlePormotionPopupData> bundlePromotionPopupDataDict;  // "bppd_d"
    static const json::Schema& JsonSchema();
};

// The characters or gear of one pool, by rarity.
struct ItemPool {
    std::string id;                                                         // "id"
    engine::OrderedMap<std::string, std::vector<std::string>> idsByRarity;  // "d"
    static const json::Schema& JsonSchema();
};

// Pools are linked from career milestones, so each lives on its own.
struct ItemPools {
    engine::OrderedMap<std::string, std::shared_ptr<ItemPool>> dict;  // "d"
    static const json::Schema& JsonSchema();
};

// Section "ipc".
struct ItemPoolConfig {
    std::shared_ptr<ItemPools> characterPools;  // "cp"
    std::shared_ptr<ItemPools> gearPools;       // "gp"
    static const json::Schema& JsonSchema();
};

// Bot opponent.

struct BotModelStats {
    std::int32_t power = 0;      // "p"
    std::int32_t accuracy = 0;   // "a"
    std::int32_t curvature = 0;  // "c"
    static const json::Schema& JsonSchema();
};

struct BotModel {
    std::string id;                           // "id"
    std::shared_ptr<BotModelStats> stats;     // "s"
    std::string characterId;                  // "cid"
    std::string name;                         // "n"
    std::int32_t rating = 0;                  // "r"
    std::shared_ptr<AccuracyData> targeting;  // "t": where the bot aims

    BotModel() = default;
    // A deep copy: the copy's stats and aim anchors are its own.
    BotModel(const BotModel& source);
    BotModel& operator=(const BotModel& source);
    BotModel(BotModel&&) noexcept = default;
    BotModel& operator=(BotModel&&) noexcept = default;
    ~BotModel() = default;

    static const json::Schema& JsonSchema();
};

// Profile side.

struct BagModel {
    std::string guid;                                // "id"
    std::optional<engine::DateTime> unlockDateTime;  // not serialised
    bool hasSkippedTimeWithAd = false;               // "hstwd"
    bool isUnlocking = false;                        // "iu"
    std::int64_t secondsToUnlock = 0;                // "su": counted from the answer that carried it
    std::string bundleId;                            // "bid"
    static const json::Schema& JsonSchema();
};

// Member "bagp" of the game profile.
struct BagsProfile {
    std::vector<BagModel> freeBags;                         // "fb"
    std::optional<engine::DateTime> lastFreeBagAddedTime;   // not serialised
    std::int64_t secondsToNextFreeBag = 0;                  // "snfb"
    engine::OrderedMap<std::int32_t, BagModel> bags;        // "b": slot -> bag; keys in decimal text
    std::int32_t skipBagTimerAdsWatchedCount = 0;           // "sbtaw"
    std::int64_t resetSkipBagAdsWatchedCountTimestamp = 0;  // "rsbawcts"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
