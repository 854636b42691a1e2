/*
 * Maps bag, bundle, item pool and bot records to JSON, and gives the bot record its deep copy.
 * Each JsonSchema method ties keys to the members of one struct through member pointers and
 * returns a reference to a schema that is built once. Bundle configuration runs from BundleConfig
 * to bundles and their entries, whose type and id lead on to currencies, item tables or further
 * bundles. Bags have their rules in BagsConfig and their state in BagsProfile. The bot's copy
 * assignment goes through its copy constructor and then its move assignment. The schemas need no
 * set-up call, as the first request builds them.
 */
#include "online/models/BagRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/MatchRecords.h"

namespace Online::Server::Models {

// Here the key "id" carries a bundle id, while in BagModel the same key carries the bag's guid and
// the bundle moves to "bid". Keys are plain strings beside the member pointers, so renaming a
// member leaves the JSON as it was, but changing a key stops it matching data that uses the old
// one.
const json::Schema& BagUnlockSettings::JsonSchema() {
    // A function-local static is initialised on the first call, and C++ makes other threads wait
    // until that is done. Later calls skip the building and return the same object, so callers can
    // hold on to the reference. The other JsonSchema methods rely on this too.
    static const json::Schema schema = json::SchemaBuilder<BagUnlockSettings>()
                                           .Field("id", &BagUnlockSettings::bundleId)
                                           .Field("ut", &BagUnlockSettings::unlockTimeInSeconds)
                                           .Field("uc", &BagUnlockSettings::unlockCost)
                                           .Build();
    return schema;
}

// The two limits differ in width: "fbmc" is 32-bit and "dbmc" is 64-bit, so take care when
// assigning one to the other.
const json::Schema& BagsConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BagsConfig>()
                                           .Field("fbmc", &BagsConfig::freeBagMaxCount)
                                           .Field("fbt", &BagsConfig::freeBagTimer)
                                           .Field("dbmc", &BagsConfig::defaultBagMaxCount)
                                           .Field("us", &BagsConfig::unlockSettings)
                                           .Build();
    return schema;
}

// The type decides how the id is read, so the two must change together: with "t" at 1 the id names
// a currency, with 3 it names another bundle.
const json::Schema& BundleItemBase::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleItemBase>()
                                           .Field("t", &BundleItemBase::type)
                                           .Field("id", &BundleItemBase::referenceId)
                                           .Build();
    return schema;
}

// Base brings in the fields of BundleItemBase, so an entry carries "t" and "id" next to its own
// "a". A key added here must differ from those two.
const json::Schema& BundleItemAmount::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleItemAmount>()
                                           .Base<BundleItemBase>()
                                           .Field("a", &BundleItemAmount::amount)
                                           .Build();
    return schema;
}

// Differs from BundleItemAmount in carrying a plain integer weight in place of a range, so this
// entry has no pointer to test.
const json::Schema& BundleItemChance::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleItemChance>()
                                           .Base<BundleItemBase>()
                                           .Field("c", &BundleItemChance::chance)
                                           .Build();
    return schema;
}

// Under "i" stand weighted entries. BundleModel uses the same key for entries with amounts, so the
// two tables are not interchangeable although their JSON looks alike.
const json::Schema& BundleItemModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleItemModel>()
                                           .Field("id", &BundleItemModel::id)
                                           .Field("i", &BundleItemModel::itemChances)
                                           .Field("sin", &BundleItemModel::shardIcon)
                                           .Build();
    return schema;
}

// In this record "i" is an icon string, not a list of entries as in the two bundle records.
const json::Schema& BundleDetails::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleDetails>()
                                           .Field("n", &BundleDetails::displayName)
                                           .Field("nl", &BundleDetails::displayNameLocalizationId)
                                           .Field("stl", &BundleDetails::subtitleLocaleId)
                                           .Field("i", &BundleDetails::icon)
                                           .Field("m", &BundleDetails::model)
                                           .Build();
    return schema;
}

// The details are held by pointer and can be null, so test them before reading a name or icon.
const json::Schema& BundleModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleModel>()
                                           .Field("id", &BundleModel::id)
                                           .Field("i", &BundleModel::items)
                                           .Field("d", &BundleModel::details)
                                           .Field("sin", &BundleModel::shardIcon)
                                           .Build();
    return schema;
}

const json::Schema& BundlePormotionPopupData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundlePormotionPopupData>()
                                           .Field("sid", &BundlePormotionPopupData::shopItemId)
                                           .Field("pvid", &BundlePormotionPopupData::templateVariantId)
                                           .Field("ch", &BundlePormotionPopupData::cooldownHours)
                                           .Field("ptid", &BundlePormotionPopupData::popupTitleId)
                                           .Field("tid", &BundlePormotionPopupData::tagId)
                                           .Build();
    return schema;
}

// Entries refer to one another across these dictionaries by id: a bundle entry of type 2 or 4 is
// looked up under "bimd", one of type 3 under "bmd". Renaming a dictionary key therefore means
// changing the references to it as well.
const json::Schema& BundleConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BundleConfig>()
                                           .Field("bmd", &BundleConfig::bundleModelsDict)
                                           .Field("bimd", &BundleConfig::bundleItemModelsDict)
                                           .Field("bppd_d", &BundleConfig::bundlePromotionPopupDataDict)
                                           .Build();
    return schema;
}

// Each rarity maps to a list of ids, so one pool can hold several items of the same rarity.
const json::Schema& ItemPool::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ItemPool>().Field("id", &ItemPool::id).Field("d", &ItemPool::idsByRarity).Build();
    return schema;
}

const json::Schema& ItemPools::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ItemPools>().Field("d", &ItemPools::dict).Build();
    return schema;
}

// Both pool sets have the same type and are told apart by key alone; swapping "cp" and "gp" would
// still compile.
const json::Schema& ItemPoolConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ItemPoolConfig>()
                                           .Field("cp", &ItemPoolConfig::characterPools)
                                           .Field("gp", &ItemPoolConfig::gearPools)
                                           .Build();
    return schema;
}

const json::Schema& BotModelStats::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BotModelStats>()
                                           .Field("p", &BotModelStats::power)
                                           .Field("a", &BotModelStats::accuracy)
                                           .Field("c", &BotModelStats::curvature)
                                           .Build();
    return schema;
}

// The pointers are left out of the initialiser list and so start null; copying them there would
// make both bots share one stats object and one set of anchors.
BotModel::BotModel(const BotModel& source)
    : id(source.id), characterId(source.characterId), name(source.name), rating(source.rating) {
    // A source without stats gives a copy without stats rather than a crash.
    if (source.stats) {
        // The members are copied one by one into a default-constructed object, so a member added
        // to BotModelStats must be added here too, or copies would keep its default.
        stats = std::make_shared<BotModelStats>();
        stats->power = source.stats->power;
        stats->accuracy = source.stats->accuracy;
        stats->curvature = source.stats->curvature;
    }
    // A null source leaves the copy null, while a source with no anchors gives a targeting object
    // with an empty list, so the two cases stay distinct.
    if (source.targeting) {
        targeting = std::make_shared<AccuracyData>();
        // Anchors are appended in source order: three in the source give three in the copy, at the
        // same positions.
        for (const auto& anchor : source.targeting->anchors) {
            AnchorData copy;
            copy.Row = anchor.Row;
            copy.Column = anchor.Column;
            copy.weight = anchor.weight;
            targeting->anchors.push_back(copy);
        }
    }
}

BotModel& BotModel::operator=(const BotModel& source) {
    // The temporary selects the move assignment, so this does not call itself again. The deep copy
    // is finished before the target changes; if an allocation throws, the target keeps its old
    // value. The address test spares a self-assignment that copy.
    if (this != &source) *this = BotModel(source);
    return *this;
}

// The stats and targeting are pointers and may be null, which is why the copy constructor tests
// each one. A new bot field needs an entry here and a line in that constructor.
const json::Schema& BotModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BotModel>()
                                           .Field("id", &BotModel::id)
                                           .Field("s", &BotModel::stats)
                                           .Field("cid", &BotModel::characterId)
                                           .Field("n", &BotModel::name)
                                           .Field("r", &BotModel::rating)
                                           .Field("t", &BotModel::targeting)
                                           .Build();
    return schema;
}

// The unlock time point has no key; what travels is the number of seconds left, which means
// nothing without the moment the answer arrived.
const json::Schema& BagModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<BagModel>()
                                           .Field("id", &BagModel::guid)
                                           .Field("hstwd", &BagModel::hasSkippedTimeWithAd)
                                           .Field("iu", &BagModel::isUnlocking)
                                           .Field("su", &BagModel::secondsToUnlock)
                                           .Field("bid", &BagModel::bundleId)
                                           .Build();
    return schema;
}

// The free bags form a list, while "b" is keyed by slot, so a bag in slot 2 stands under "2" and
// empty slots can simply be missing. The time of the last free bag is left out, so it cannot be
// restored from this JSON.
const json::Schema& BagsProfile::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<BagsProfile>()
            .Field("fb", &BagsProfile::freeBags)
            .Field("snfb", &BagsProfile::secondsToNextFreeBag)
            .Field("b", &BagsProfile::bags)
            .Field("sbtaw", &BagsProfile::skipBagTimerAdsWatchedCount)
            .Field("rsbawcts", &BagsProfile::resetSkipBagAdsWatchedCountTimestamp)
            .Build();
    return schema;
}

}  // namespace Online::Server::Models
