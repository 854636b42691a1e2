/*
 * Ties the shop structs to the short keys they use in JSON, one schema per struct. Each JsonSchema
 * builds its table of keys and member pointers on the first call, keeps it in a local static and
 * returns a reference to that one object. Item kinds chain through Base, so a derived schema names
 * just the keys it adds. A key has meaning only within its struct: "pc" and "ed" stand for
 * different members in different schemas. Changing a key changes the exchanged format, while
 * renaming a member does not.
 */
#include "online/models/ShopRecords.h"

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

const json::Schema& ShopSKU::JsonSchema() {
    // C++ initializes a local static once even when several threads make the first call together,
    // so the build needs no lock; the same holds for the schemas below.
    static const json::Schema schema = json::SchemaBuilder<ShopSKU>()
                                           .Field("skA", &ShopSKU::iapSku_Android)
                                           .Field("skI", &ShopSKU::iapSku_Ios)
                                           .Field("dv", &ShopSKU::dollarValue)
                                           .Build();
    return schema;
}

// Nested in an item under "v". It covers how and where the item is shown, while price and granted
// bundle stay in BaseShopItemModel.
const json::Schema& ShopItemDescription::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopItemDescription>()
                                           .Field("lN", &ShopItemDescription::localeName)
                                           .Field("lD", &ShopItemDescription::localeDescription)
                                           .Field("tid", &ShopItemDescription::titleId)
                                           .Field("sec", &ShopItemDescription::section)
                                           .Field("uiP", &ShopItemDescription::uiSortPriority)
                                           .Field("tag", &ShopItemDescription::tag)
                                           .Field("bg", &ShopItemDescription::background)
                                           .Field("bo", &ShopItemDescription::border)
                                           .Build();
    return schema;
}

// A key added here reaches the schemas of all derived item kinds, so it must not clash with the
// ones they add, such as "c", "pc" or "ed". The cost members are listed side by side and not tied
// to the type: an item with "pT" 2 is priced by "adsC", yet "iC" and "sku" are still part of its
// schema.
const json::Schema& BaseShopItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BaseShopItemModel>()
                                           .Field("id", &BaseShopItemModel::id)
                                           .Field("bid", &BaseShopItemModel::bundleId)
                                           .Field("pT", &BaseShopItemModel::purchaseType)
                                           .Field("iC", &BaseShopItemModel::inGameCostBundle)
                                           .Field("adsC", &BaseShopItemModel::numberOfAdsCost)
                                           .Field("sku", &BaseShopItemModel::sku)
                                           .Field("r", &BaseShopItemModel::ruleId)
                                           .Field("v", &BaseShopItemModel::description)
                                           .Build();
    return schema;
}

// Adds no keys, so the JSON of a permanent item has the same shape as that of a dynamic one. The
// kind cannot be read from the object and has to come from the list that holds it.
const json::Schema& ShopPermanentItemModel::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ShopPermanentItemModel>().Base<BaseShopItemModel>().Build();
    return schema;
}

// Has its own schema despite the identical keys, because the builder is bound to the concrete
// class and the class is what tells the kinds apart.
const json::Schema& ShopDynamicItemModel::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ShopDynamicItemModel>().Base<BaseShopItemModel>().Build();
    return schema;
}

// The coins are a plain number under "c", next to the inherited keys, and not a bundle like the
// cost in "iC".
const json::Schema& CoinsGemsConversionItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CoinsGemsConversionItemModel>()
                                           .Base<BaseShopItemModel>()
                                           .Field("c", &CoinsGemsConversionItemModel::coins)
                                           .Build();
    return schema;
}

// Middle link between the root and the triggered, scheduled and recurrent kinds. The cap belongs
// to the item, while the player's count sits in ShopItemSave under the same key: a cap of 3 with a
// saved count of 2 leaves one purchase.
const json::Schema& CappedShopItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CappedShopItemModel>()
                                           .Base<BaseShopItemModel>()
                                           .Field("pc", &CappedShopItemModel::purchaseCap)
                                           .Build();
    return schema;
}

// The base is CappedShopItemModel and not the root, which is what brings "pc" in. "eih" is a
// length in hours, not a date; the moment of activation is kept per player in ShopItemSave.
const json::Schema& ShopTriggeredItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopTriggeredItemModel>()
                                           .Base<CappedShopItemModel>()
                                           .Field("gt", &ShopTriggeredItemModel::groupTag)
                                           .Field("eih", &ShopTriggeredItemModel::expiresInHours)
                                           .Build();
    return schema;
}

// Gives the end in two forms: "ed" as a date and "eis" as seconds from the answer. An "eis" of
// 3600 means one hour after the answer, whatever the device clock shows.
const json::Schema& ShopScheduledItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopScheduledItemModel>()
                                           .Base<CappedShopItemModel>()
                                           .Field("sd", &ShopScheduledItemModel::startDate)
                                           .Field("ed", &ShopScheduledItemModel::endDate)
                                           .Field("eis", &ShopScheduledItemModel::endsInSeconds)
                                           .Build();
    return schema;
}

// The key "eis" matches the one in ShopScheduledItemModel, but each class declares its own member,
// so each schema has to register it.
const json::Schema& ShopRecurrentItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopRecurrentItemModel>()
                                           .Base<CappedShopItemModel>()
                                           .Field("eis", &ShopRecurrentItemModel::endsInSeconds)
                                           .Build();
    return schema;
}

// An item's "sec" refers to the "ssid" given here, so the two strings must match. "dm" travels as
// a number, which makes the values of SectionDisplayMode part of the format: renumbering them
// would change what existing JSON means.
const json::Schema& ShopSection::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopSection>()
                                           .Field("ssid", &ShopSection::sectionId)
                                           .Field("o", &ShopSection::order)
                                           .Field("gfc", &ShopSection::gemsRefreshCost)
                                           .Field("afc", &ShopSection::adsRefreshCost)
                                           .Field("rih", &ShopSection::refreshInHours)
                                           .Field("stlid", &ShopSection::sectionTitleLocalizedId)
                                           .Field("dm", &ShopSection::displayMode)
                                           .Field("sbl", &ShopSection::sectionBackgroundLayout)
                                           .Build();
    return schema;
}

// Both ends belong to the row: with "sta" 1 and "sto" 50, shortages of 1 and of 50 both match, and
// a following row would begin at 51. The lists hold item ids, not items, so they have to be looked
// up elsewhere.
const json::Schema& OutOfGemsEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<OutOfGemsEntry>()
                                           .Field("id", &OutOfGemsEntry::id)
                                           .Field("sta", &OutOfGemsEntry::start)
                                           .Field("sto", &OutOfGemsEntry::stop)
                                           .Field("n", &OutOfGemsEntry::normalItems)
                                           .Field("s", &OutOfGemsEntry::specialItems)
                                           .Build();
    return schema;
}

// Here "ed" is the activation date, not an end date as in ShopScheduledItemModel. It is optional,
// so an offer that was not activated differs from one with an early date.
const json::Schema& ShopItemSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopItemSave>()
                                           .Field("id", &ShopItemSave::shopItemId)
                                           .Field("pc", &ShopItemSave::purchaseCount)
                                           .Field("ap", &ShopItemSave::adsProgress)
                                           .Field("ed", &ShopItemSave::activationDate)
                                           .Field("eis", &ShopItemSave::endsInSeconds)
                                           .Build();
    return schema;
}

// Uses "c_d" for its item saves just as ShopProfile does, but these counts belong to one section.
// A new save starts with the earliest possible expiration date, so its rotation counts as over
// until a real date is set.
const json::Schema& RecurrentShopSectionSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RecurrentShopSectionSave>()
                                           .Field("c_d", &RecurrentShopSectionSave::shopItemsSaveDict)
                                           .Field("ed", &RecurrentShopSectionSave::expirationDate)
                                           .Build();
    return schema;
}

// Item saves sit at two levels: directly under "c_d", and under "rss_d" inside each section's own
// "c_d". "pc" is the profile's own purchase count, separate from the count in each item save.
const json::Schema& ShopProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShopProfile>()
                                           .Field("c_d", &ShopProfile::shopItemsSaveDict)
                                           .Field("pc", &ShopProfile::purchaseCount)
                                           .Field("lpd", &ShopProfile::lastPurchaseDate)
                                           .Field("eltv", &ShopProfile::estimatedLifeTimeValue)
                                           .Field("rss_d", &ShopProfile::recurrentShopSectionSavesDict)
                                           .Field("gss", &ShopProfile::gemsSpentInShop)
                                           .Field("gsbs", &ShopProfile::gemsSpentOnBagSpeedup)
                                           .Field("aw", &ShopProfile::adsWatched)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
