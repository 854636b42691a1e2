/*
 * Describes the top level of the game configuration to the JSON layer, then links its records to
 * each other. Records name their curves and pools by id; OnDeserializedMethod runs three passes
 * that look up those ids and store plain pointers to the entries found. The passes need the
 * sections to be filled already, and the pointers do not keep their targets alive, so a replaced
 * curve or pool table calls for another run. An id that is not found raises a runtime_error that
 * names the record and the id.
 */
#include "online/models/GameConfigRecords.h"

#include <stdexcept>
#include <string_view>

#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

namespace {

// Ids come from outside: quoted and cut short so that a message stays one readable line.
std::string Quote(std::string_view id) {
    // The limit counts bytes of the id, without the quotes and dots: an id of 80 is shown whole,
    // one of 81 as its first 80 followed by "...". An empty id comes out as a bare pair of quotes,
    // which keeps it visible in the message.
    constexpr std::size_t kMax = 80;
    std::string text = "\"";
    text.append(id.substr(0, kMax));
    if (id.size() > kMax) text += "...";
    text += '"';
    return text;
}

// Finds an id in a table of shared_ptr entries and returns the object itself, not the map slot. A
// pointer taken from the result therefore depends on the entry staying owned, not on where the map
// stores it. The last three parameters serve the error text alone, for example: character "hero":
// power curve "p7" is not in the value curves.
template <class T>
const T& Lookup(const engine::OrderedMap<std::string, std::shared_ptr<T>>& table, const std::string& id,
                std::string_view tableName, std::string_view holder, std::string_view member) {
    const auto found = table.find(id);
    // An entry that is present but null counts as missing, which is what makes the dereference
    // below valid.
    if (found == table.end() || found->second == nullptr) {
        throw std::runtime_error(std::string(holder) + ": " + std::string(member) + " " + Quote(id) +
                                 " is not in " + std::string(tableName));
    }
    return *found->second;
}

// An empty id gets no special treatment here: it is looked up like any other and normally throws.
// Callers for which a curve is optional must test the id first.
const ValueCurveModel& Curve(const ValueCurvesConfig& curves, const std::string& id, std::string_view holder,
                             std::string_view member) {
    return Lookup(curves.dict, id, "the value curves", holder, member);
}

}  // namespace

// Adds no field of its own; it is the link through which PublicGameConfig builds on
// OnlineResultCommon.
const json::Schema& ConfigBase::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ConfigBase>().Base<OnlineResultCommon>().Build();
    return schema;
}

// Two groups of keys look alike: those starting with "fsb_" belong to the ftueStatBoost members,
// those starting with "sb_" to the skipBag members. Thus "fsb_a" is a boost for accuracy, while
// "sb_ac" is an allowed count.
const json::Schema& GeneralConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GeneralConfig>()
                                           .Field("mm", &GeneralConfig::maintenanceMode)
                                           .Field("mcv", &GeneralConfig::minimumClientVersion)
                                           .Field("emr", &GeneralConfig::eventRequiredCareerRating)
                                           .Field("tmr", &GeneralConfig::tournamentRequiredCareerRating)
                                           .Field("badbcr", &GeneralConfig::botsAreDumbBeforeCareerRating)
                                           .Field("llec", &GeneralConfig::leaguesLeaderboardExpiryCron)
                                           .Field("nwr", &GeneralConfig::NumberWinsBeforeFirstRateUs)
                                           .Field("rr", &GeneralConfig::RepeatRateUsInDays)
                                           .Field("dcm", &GeneralConfig::DaysToKeepCompletedMissions)
                                           .Field("mcr", &GeneralConfig::missionRequiredCareerRating)
                                           .Field("bpmr", &GeneralConfig::bundlePromotionRequiredRating)
                                           .Field("cv", &GeneralConfig::coinValue)
                                           .Field("gv", &GeneralConfig::gemValue)
                                           .Field("fsb_a", &GeneralConfig::ftueStatBoostForAccuracy)
                                           .Field("fsb_p", &GeneralConfig::ftueStatBoostForPower)
                                           .Field("fsb_c", &GeneralConfig::ftueStatBoostForCurvature)
                                           .Field("fsb_sdr", &GeneralConfig::ftueStatBoostStartDecayRating)
                                           .Field("fsb_edr", &GeneralConfig::ftueStatBoostEndDecayRating)
                                           .Field("sb_sdh", &GeneralConfig::skipBag_skipDurationHours)
                                           .Field("sb_ac", &GeneralConfig::skipBag_allowedCount)
                                           .Field("sb_crc", &GeneralConfig::skipBag_countResetCooldownHours)
                                           .Field("dls", &GeneralConfig::divisionLeaderboardSize)
                                           .Field("dlrd", &GeneralConfig::divisionLeaderboardRecurrentData)
                                           .Field("glrd", &GeneralConfig::globalLeaderboardRecurrentData)
                                           .Field("dccr", &GeneralConfig::dailyChallengeRequiredCareerRating)
                                           .Build();
    return schema;
}

// Each pass reads two sections, so all of them must be loaded before this runs; the order of the
// sections in the JSON then does not matter. The passes write to different records and do not use
// each other's results, so their order decides only which error is raised first. An exception
// skips the remaining passes.
void PublicGameConfig::OnDeserializedMethod() {
    GameConfigExtensions::ResolveCharacterConfigCurveReferences(*this);
    GameConfigExtensions::ResolveGearConfigCurveReferences(*this);
    GameConfigExtensions::ResolveArenaItemPoolReferences(*this);
}

// The sections the passes below work on are "chc", "gc" and "ac", with the targets in "vcc" and
// "ipc". Those passes test each of these for null before use, so a configuration lacking one of
// them still gets through.
const json::Schema& PublicGameConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PublicGameConfig>()
                                           .Base<ConfigBase>()
                                           .Field("cc", &PublicGameConfig::currenciesConfig)
                                           .Field("rc", &PublicGameConfig::rarityConfig)
                                           .Field("vcc", &PublicGameConfig::valueCurvesConfig)
                                           .Field("chc", &PublicGameConfig::charactersConfig)
                                           .Field("bc", &PublicGameConfig::bundleConfig)
                                           .Field("gc", &PublicGameConfig::gearConfig)
                                           .Field("ac", &PublicGameConfig::arenasConfig)
                                           .Field("ipc", &PublicGameConfig::itemPoolConfig)
                                           .Field("bagc", &PublicGameConfig::bagsConfig)
                                           .Field("wapc", &PublicGameConfig::wallAndPositionsConfig)
                                           .Field("mc", &PublicGameConfig::missionConfig)
                                           .Field("ldbc", &PublicGameConfig::leaderboardConfig)
                                           .Field("rdc", &PublicGameConfig::recurrentDataConfig)
                                           .Field("genc", &PublicGameConfig::generalConfig)
                                           .Field("dc", &PublicGameConfig::dailyChallengesConfig)
                                           .Build();
    return schema;
}

void GameConfigExtensions::ResolveCharacterConfigCurveReferences(PublicGameConfig& config) {
    if (!config.charactersConfig || config.charactersConfig->characterModelsDict.empty()) return;
    // Without any curves the function leaves before the loop: no id is checked and the pointers
    // keep what they held. A single curve in the table is enough to turn on the strict checks
    // below for every character.
    if (!config.valueCurvesConfig || config.valueCurvesConfig->dict.empty()) return;
    const ValueCurvesConfig& curves = *config.valueCurvesConfig;

    // The entries are bound by reference because the loop writes into the models they point to. A
    // throw partway leaves the characters before it already linked.
    for (auto& [key, character] : config.charactersConfig->characterModelsDict) {
        const std::string holder = "character " + Quote(key);
        if (!character.statsModel) throw std::runtime_error(holder + " has no stats model");
        if (!character.characterUpgradesModel) throw std::runtime_error(holder + " has no upgrades model");
        GenericStatsModel& stats = *character.statsModel;
        // All five curves are mandatory for a character, so an empty id fails here just like an
        // unknown one.
        stats.powerModel = &Curve(curves, stats.powerModelId, holder, "power curve");
        stats.accuracyModel = &Curve(curves, stats.accuracyModelId, holder, "accuracy curve");
        stats.curvatureModel = &Curve(curves, stats.curvatureModelId, holder, "curvature curve");
        GenericUpgradesModel& upgrades = *character.characterUpgradesModel;
        upgrades.upgradeGoldCost = &Curve(curves, upgrades.upgradeGoldCostId, holder, "gold cost curve");
        upgrades.upgradeShardCost = &Curve(curves, upgrades.upgradeShardCostId, holder, "shard cost curve");
    }
}

// Works like the character pass, except that the three stat curves may be absent. Gear with a
// power curve id and two empty ids ends up with one curve and two null pointers, so code that
// reads gear stats has to test for null.
void GameConfigExtensions::ResolveGearConfigCurveReferences(PublicGameConfig& config) {
    if (!config.gearConfig || config.gearConfig->gearModelsDict.empty()) return;
    if (!config.valueCurvesConfig || config.valueCurvesConfig->dict.empty()) return;
    const ValueCurvesConfig& curves = *config.valueCurvesConfig;

    // A stat without a curve id keeps no curve (cleared, in case the record is being read a second time).
    const auto optionalCurve = [&curves](const std::string& id, const std::string& holder,
                                         std::string_view member) -> const ValueCurveModel* {
        // Only an empty id yields null; an id that is given but unknown still throws, so a
        // misspelt curve is not mistaken for an absent one.
        return id.empty() ? nullptr : &Curve(curves, id, holder, member);
    };

    for (auto& [key, gear] : config.gearConfig->gearModelsDict) {
        const std::string holder = "gear " + Quote(key);
        if (!gear.statsModel) throw std::runtime_error(holder + " has no stats model");
        if (!gear.gearUpgradesModel) throw std::runtime_error(holder + " has no upgrades model");
        GenericStatsModel& stats = *gear.statsModel;
        stats.powerModel = optionalCurve(stats.powerModelId, holder, "power curve");
        stats.accuracyModel = optionalCurve(stats.accuracyModelId, holder, "accuracy curve");
        stats.curvatureModel = optionalCurve(stats.curvatureModelId, holder, "curvature curve");
        GenericUpgradesModel& upgrades = *gear.gearUpgradesModel;
        // The costs go through Curve directly, not through optionalCurve: gear may do without stat
        // curves but not without its gold and shard cost curves.
        upgrades.upgradeGoldCost = &Curve(curves, upgrades.upgradeGoldCostId, holder, "gold cost curve");
        upgrades.upgradeShardCost = &Curve(curves, upgrades.upgradeShardCostId, holder, "shard cost curve");
    }
}

// Links each career milestone to its character pool and gear pool. Both pool tables must be
// present and filled before any milestone is touched: with character pools but no gear pools, the
// pass returns early and links neither kind.
void GameConfigExtensions::ResolveArenaItemPoolReferences(PublicGameConfig& config) {
    if (!config.arenasConfig || config.arenasConfig->careerMilestonesDefinitionsDict.empty()) return;
    if (!config.itemPoolConfig) return;
    const ItemPoolConfig& pools = *config.itemPoolConfig;
    if (!pools.characterPools || pools.characterPools->dict.empty()) return;
    if (!pools.gearPools || pools.gearPools->dict.empty()) return;

    for (auto& [key, milestone] : config.arenasConfig->careerMilestonesDefinitionsDict) {
        const std::string holder = "career milestone " + Quote(key);
        // A milestone may name one pool, both or none. An empty id sets the pointer to null
        // instead of leaving it alone, so a repeated run does not keep a link from the run before.
        milestone.characterPool = milestone.characterPoolId.empty()
                                      ? nullptr
                                      : &Lookup(pools.characterPools->dict, milestone.characterPoolId,
                                                "the character pools", holder, "character pool");
        milestone.gearPool =
            milestone.gearPoolId.empty()
                ? nullptr
                : &Lookup(pools.gearPools->dict, milestone.gearPoolId, "the gear pools", holder, "gear pool");
    }
}

}  // namespace Online::Server::Models
