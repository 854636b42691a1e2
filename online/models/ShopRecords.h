#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/text/DateTime.h"
#include "online/json/Json.h"
#include "online/models/BagRecords.h"

// Shop items as the get-shop answer delivers them (one list per concrete kind, no type marker on the wire),
// shop sections, the out-of-gems table and the player's shop state.

namespace Online::Server::Models {

struct ShopSKU {
    std::string iapSku_Android;  // "skA"
    std::string iapSku_Ios;      // "skI"
    double dollarValue = 0;      // "dv": sent with purchase analytics
    static const json::Schema& JsonSchema();
};

struct ShopItemDescription {
    std::string localeName;           // "lN": obsolete, use titleId
    std::string localeDescription;    // "lD": obsolete, use descriptionId
    std::string titleId;              // "tid"
    std::string section;              // "sec": sectionId of the section that shows the item
    std::int32_t uiSortPriority = 0;  // "uiP"
    std::string tag;                  // "tag"
    std::string background;           // "bg"
    std::string border;               // "bo"
    static const json::Schema& JsonSchema();
};

// Every shop item. Polymorphic so that code which needs the kind can test the class.
struct BaseShopItemModel {
    // Travels as a number.
    enum class PurchaseType : std::int32_t {
        Free = 0,
        Ingame = 1,               // paid with the currency of inGameCostBundle
        Ads = 2,                  // paid by watching numberOfAdsCost ads
        Iap = 3,                  // real money through the platform store
        CoinsGemsConversion = 4,  // gems turned into coins
    };

    std::string id;                                    // "id"
    std::string bundleId;                              // "bid": what the purchase grants
    PurchaseType purchaseType = PurchaseType::Free;    // "pT"
    std::shared_ptr<BundleModel> inGameCostBundle;     // "iC": one currency amount
    std::int32_t numberOfAdsCost = 0;                  // "adsC"
    std::shared_ptr<ShopSKU> sku;                      // "sku"
    std::string ruleId;                                // "r"
    std::shared_ptr<ShopItemDescription> description;  // "v"

    BaseShopItemModel() = default;
    BaseShopItemModel(const BaseShopItemModel&) = default;
    BaseShopItemModel& operator=(const BaseShopItemModel&) = default;
    BaseShopItemModel(BaseShopItemModel&&) noexcept = default;
    BaseShopItemModel& operator=(BaseShopItemModel&&) noexcept = default;
    virtual ~BaseShopItemModel() = default;

    static const json::Schema& JsonSchema();
};

struct ShopPermanentItemModel : BaseShopItemModel {
    static const json::Schema& JsonSchema();
};

// Never sent to the client.
struct ShopDynamicItemModel : BaseShopItemModel {
    static const json::Schema& JsonSchema();
};

struct CoinsGemsConversionItemModel : BaseShopItemModel {
    std::int32_t coins = 0;  // "c"
    static const json::Schema& JsonSchema();
};

struct CappedShopItemModel : BaseShopItemModel {
    std::int32_t purchaseCap = 0;  // "pc": purchases allowed
    static const json::Schema& JsonSchema();
};

struct ShopTriggeredItemModel : CappedShopItemModel {
    std::string groupTag;             // "gt"
    std::int32_t expiresInHours = 0;  // "eih"
    static const json::Schema& JsonSchema();
};

struct ShopScheduledItemModel : CappedShopItemModel {
    engine::DateTime startDate;      // "sd"
    engine::DateTime endDate;        // "ed"
    std::int64_t endsInSeconds = 0;  // "eis": counted from the answer
    static const json::Schema& JsonSchema();
};

struct ShopRecurrentItemModel : CappedShopItemModel {
    std::int64_t endsInSeconds = 0;  // "eis": unused; the section save drives the countdown
    static const json::Schema& JsonSchema();
};

// Travels as a number.
enum class SectionDisplayMode : std::int32_t {
    Tile = 0,
    Single = 1,  // never shows a rotation countdown
    Hidden = 2,
};

struct ShopSection {
    std::string sectionId;                                      // "ssid"
    std::int32_t order = 0;                                     // "o"
    std::int32_t gemsRefreshCost = 0;                           // "gfc"
    std::int32_t adsRefreshCost = 0;                            // "afc"
    std::int32_t refreshInHours = 0;                            // "rih": non-zero marks a rotating section
    std::string sectionTitleLocalizedId;                        // "stlid"
    SectionDisplayMode displayMode = SectionDisplayMode::Tile;  // "dm"
    std::string sectionBackgroundLayout;                        // "sbl"
    static const json::Schema& JsonSchema();
};

// One row of the table that picks gem offers for a missing amount (both ends included).
struct OutOfGemsEntry {
    std::string id;                         // "id"
    std::int32_t start = 0;                 // "sta"
    std::int32_t stop = 0;                  // "sto"
    std::vector<std::string> normalItems;   // "n": permanent shop item ids
    std::vector<std::string> specialItems;  // "s"
    static const json::Schema& JsonSchema();
};

// Player side.

struct ShopItemSave {
    std::string shopItemId;                          // "id"
    std::int32_t purchaseCount = 0;                  // "pc"
    std::int32_t adsProgress = 0;                    // "ap"
    std::optional<engine::DateTime> activationDate;  // "ed": set once a triggered offer is activated
    std::int64_t endsInSeconds = 0;                  // "eis": counted from the answer
    static const json::Schema& JsonSchema();
};

struct RecurrentShopSectionSave {
    engine::OrderedMap<std::string, ShopItemSave> shopItemsSaveDict;  // "c_d"
    engine::DateTime expirationDate = engine::DateTime::MinValue();   // "ed": end of the current rotation
    static const json::Schema& JsonSchema();
};

// Member "shp" of the game profile.
struct ShopProfile {
    engine::OrderedMap<std::string, ShopItemSave> shopItemsSaveDict;                          // "c_d"
    std::int32_t purchaseCount = 0;                                                           // "pc"
    std::optional<engine::DateTime> lastPurchaseDate;                                         // "lpd"
    double estimatedLifeTimeValue = 0;                                                        // "eltv"
    engine::OrderedMap<std::string, RecurrentShopSectionSave> recurrentShopSectionSavesDict;  // "rss_d"
    std::int32_t gemsSpentInShop = 0;                                                         // "gss"
    std::int32_t gemsSpentOnBagSpeedup = 0;                                                   // "gsbs"
    std::int32_t adsWatched = 0;                                                              // "aw"
    static const json::Schema& JsonSchema();
};

}  // namespace Online::Server::Models
