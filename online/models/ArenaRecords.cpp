/*
 * Binds the arena, league, career and event records to their short JSON keys. Each JsonSchema()
 * chains one Field call per wire member, pairing a key with a member pointer, and ends with
 * Build(). The result sits in a function-local static, so it is built once, on the first call,
 * with initialisation that is thread-safe in C++, and later calls return a reference to the same
 * object. Keys have meaning only within their own record: "cp" is a character pool in one and
 * career points in another. A new struct member stays off the wire until it gets a Field line
 * here.
 */
#include "online/models/ArenaRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"

namespace Online::Server::Models {

// With these pairs an arenaId of "a1" travels as "aid":"a1". A changed key no longer matches
// documents that were written with the old one, while a renamed C++ member leaves the wire format
// alone.
const json::Schema& ArenaDataModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ArenaDataModel>()
                                           .Field("aid", &ArenaDataModel::arenaId)
                                           .Field("n", &ArenaDataModel::name)
                                           .Field("gkid", &ArenaDataModel::goalKeeperId)
                                           .Field("envid", &ArenaDataModel::environmentId)
                                           .Build();
    return schema;
}

// "aid_l" carries arena ids only; the arena records themselves travel in the "adm_dict" dictionary
// of ArenasConfig. "crwdid" names the bundle to be won, whereas the player's claimed flag is
// "crwc" in LeagueSave. "jwc" stays mapped although the header marks the value as unused.
const json::Schema& NewLeaguesDefinition::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<NewLeaguesDefinition>()
                                           .Field("lid", &NewLeaguesDefinition::leagueId)
                                           .Field("tlid", &NewLeaguesDefinition::titleLocaleId)
                                           .Field("sbtlid", &NewLeaguesDefinition::subTitleLocaleId)
                                           .Field("aid_l", &NewLeaguesDefinition::arenaIdsList)
                                           .Field("o", &NewLeaguesDefinition::order)
                                           .Field("pto", &NewLeaguesDefinition::pointsToUnlock)
                                           .Field("minp", &NewLeaguesDefinition::minPoints)
                                           .Field("maxp", &NewLeaguesDefinition::maxPoints)
                                           .Field("pfw", &NewLeaguesDefinition::pointsForWin)
                                           .Field("pfl", &NewLeaguesDefinition::pointsForLoss)
                                           .Field("gf", &NewLeaguesDefinition::goldFee)
                                           .Field("gw", &NewLeaguesDefinition::goldWin)
                                           .Field("crwdid", &NewLeaguesDefinition::completionRewardId)
                                           .Field("gkid", &NewLeaguesDefinition::goalKeeperId)
                                           .Field("posid", &NewLeaguesDefinition::shootingPositionsId)
                                           .Field("jwc", &NewLeaguesDefinition::jumpingWallChance)
                                           .Build();
    return schema;
}

// One element of the "rwd_l" list of a career milestone. ArenaReward uses the same three keys but
// is a separate type, so a change to one does not reach the other.
const json::Schema& CareerReward::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CareerReward>()
                                           .Field("rid", &CareerReward::rewardId)
                                           .Field("p", &CareerReward::points)
                                           .Field("bid", &CareerReward::bundleId)
                                           .Build();
    return schema;
}

// Nine of the eleven members are mapped. gearPool and characterPool are pointers into other data
// and have no key; just their ids travel, as "gp" and "cp". A record filled through this schema
// therefore still has both pointers at nullptr until other code links them.
const json::Schema& CareerMilestoneDefinition::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CareerMilestoneDefinition>()
                                           .Field("cid", &CareerMilestoneDefinition::careerId)
                                           .Field("o", &CareerMilestoneDefinition::order)
                                           .Field("minp", &CareerMilestoneDefinition::minPoints)
                                           .Field("maxp", &CareerMilestoneDefinition::maxPoints)
                                           .Field("gp", &CareerMilestoneDefinition::gearPoolId)
                                           .Field("cp", &CareerMilestoneDefinition::characterPoolId)
                                           .Field("fbid", &CareerMilestoneDefinition::freeBagBundleId)
                                           .Field("wbid", &CareerMilestoneDefinition::winBagBundleId)
                                           .Field("rwd_l", &CareerMilestoneDefinition::rewardsList)
                                           .Build();
    return schema;
}

// The three members are dictionaries with string keys, and their values are records that carry an
// id of their own as well ("aid", "cid", "lid"). This table binds the dictionaries only and does
// not compare a key with the id inside its value.
const json::Schema& ArenasConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ArenasConfig>()
                                           .Field("adm_dict", &ArenasConfig::arenaDataModelsDict)
                                           .Field("cmd_dict", &ArenasConfig::careerMilestonesDefinitionsDict)
                                           .Field("nld_dict", &ArenasConfig::newLeaguesDefinitionsDict)
                                           .Build();
    return schema;
}

// "id" holds a league id, not an id of the layout itself. "cjwe" is the jumping wall chance that
// counts, as opposed to "jwc" in NewLeaguesDefinition.
const json::Schema& WallAndPositionLayout::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WallAndPositionLayout>()
                                           .Field("id", &WallAndPositionLayout::id)
                                           .Field("mind", &WallAndPositionLayout::minDistance)
                                           .Field("maxd", &WallAndPositionLayout::maxDistance)
                                           .Field("minrww", &WallAndPositionLayout::minRoundsWithWall)
                                           .Field("maxrww", &WallAndPositionLayout::maxRoundsWithWall)
                                           .Field("wln", &WallAndPositionLayout::wallLayoutName)
                                           .Field("cjwe", &WallAndPositionLayout::chanceJumpingWallElements)
                                           .Build();
    return schema;
}

// The layouts are a list, not a dictionary, so two entries with the same id can both be present.
// Their order then matters, because the first match is the one used.
const json::Schema& WallAndPositionsConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<WallAndPositionsConfig>()
                                           .Field("wap_l", &WallAndPositionsConfig::wallAndPositionsList)
                                           .Build();
    return schema;
}

// "sr" and "cp" are also spelled out in the header as SkillRatingFieldName and
// CareerRatingFieldName. The two places are not linked, so a changed key has to be changed in
// both. "cr" is the list of claimed rewards here, but the currency rewards in the claim result.
const json::Schema& ArenaProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ArenaProfile>()
                                           .Field("sr", &ArenaProfile::skillRating)
                                           .Field("mr", &ArenaProfile::maxRatingReached)
                                           .Field("cp", &ArenaProfile::careerPoints)
                                           .Field("mcp", &ArenaProfile::maxCareerPoints)
                                           .Field("cr", &ArenaProfile::claimedRewards)
                                           .Build();
    return schema;
}

// "lp" is the current score and "mlp" the highest one, both 32-bit, while the career points in
// ArenaProfile are 64-bit. The same letters "lp" also name the whole LeagueProfile inside the game
// profile.
const json::Schema& LeagueSave::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeagueSave>()
                                           .Field("lid", &LeagueSave::leagueId)
                                           .Field("lp", &LeagueSave::leaguePoints)
                                           .Field("mlp", &LeagueSave::maxLeaguePoints)
                                           .Field("crwc", &LeagueSave::completionRewardClaimed)
                                           .Build();
    return schema;
}

// "lp_d" maps a string key to one LeagueSave per entry. The obsolete league id is under "l" here,
// not under "lid" as in the other league records.
const json::Schema& LeagueProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeagueProfile>()
                                           .Field("l", &LeagueProfile::leagueId)
                                           .Field("lp_d", &LeagueProfile::leagueProgressDict)
                                           .Build();
    return schema;
}

// The struct derives from OnlineRequestCommon, and Base names that parent to the builder, so just
// the member added here gets a Field line. Common members belong in the parent's schema; listing
// them here too would describe them twice.
const json::Schema& ClaimLeagueCompletionRewardRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimLeagueCompletionRewardRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("lid", &ClaimLeagueCompletionRewardRequest::leagueId)
                                           .Build();
    return schema;
}

// Both payloads are shared pointers and start out empty, so code that uses a result has to allow
// for null. Their types are only forward-declared in the header of these records, which is why
// this source file also includes the profile and request headers.
const json::Schema& ClaimLeagueCompletionRewardResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ClaimLeagueCompletionRewardResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("gp", &ClaimLeagueCompletionRewardResult::gameProfile)
                                           .Field("cr", &ClaimLeagueCompletionRewardResult::currencyRewards)
                                           .Build();
    return schema;
}

// Element type of the "rs" list in ArenaModel.
const json::Schema& ArenaReward::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ArenaReward>()
                                           .Field("rid", &ArenaReward::rewardId)
                                           .Field("p", &ArenaReward::points)
                                           .Field("bid", &ArenaReward::bundleId)
                                           .Build();
    return schema;
}

// The client does not use this record, but the keys stay mapped so that documents holding it still
// parse. As in the career milestone, the two ItemPool pointers have no key: fifteen of seventeen
// members are mapped.
const json::Schema& ArenaModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ArenaModel>()
                                           .Field("aid", &ArenaModel::arenaId)
                                           .Field("o", &ArenaModel::order)
                                           .Field("n", &ArenaModel::name)
                                           .Field("minp", &ArenaModel::minPoints)
                                           .Field("maxp", &ArenaModel::maxPoints)
                                           .Field("pfw", &ArenaModel::pointsForWin)
                                           .Field("pfl", &ArenaModel::pointsForLoss)
                                           .Field("gp", &ArenaModel::gearPoolId)
                                           .Field("cp", &ArenaModel::characterPoolId)
                                           .Field("fbid", &ArenaModel::freeBagBundleId)
                                           .Field("wbid", &ArenaModel::winBagBundleId)
                                           .Field("rs", &ArenaModel::rewards)
                                           .Field("gkid", &ArenaModel::goalKeeperId)
                                           .Field("envid", &ArenaModel::environmentId)
                                           .Field("gpw", &ArenaModel::goldPerWin)
                                           .Build();
    return schema;
}

// "p" is a ValueRange object behind a shared pointer, not a number as in the reward records above,
// so one entry can cover a span of positions. The pointer is null in a fresh entry.
const json::Schema& LeagueRewardEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeagueRewardEntry>()
                                           .Field("p", &LeagueRewardEntry::position)
                                           .Field("rid", &LeagueRewardEntry::rewardId)
                                           .Build();
    return schema;
}

// Has its own "lid" even when it is nested under "rwm" in a LeagueDefinitionModel, which also has
// one; nothing in the two tables keeps them equal.
const json::Schema& LeagueRewardModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeagueRewardModel>()
                                           .Field("lid", &LeagueRewardModel::leagueId)
                                           .Field("r", &LeagueRewardModel::rewards)
                                           .Build();
    return schema;
}

// "p" is the points per win here. The promotion and demotion counts are unsigned, so a negative
// number does not fit them, unlike "o" and "bp", which are signed. "rwm" is a shared pointer that
// starts out null.
const json::Schema& LeagueDefinitionModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeagueDefinitionModel>()
                                           .Field("lid", &LeagueDefinitionModel::leagueId)
                                           .Field("n", &LeagueDefinitionModel::name)
                                           .Field("d", &LeagueDefinitionModel::description)
                                           .Field("o", &LeagueDefinitionModel::order)
                                           .Field("prom", &LeagueDefinitionModel::promotePositions)
                                           .Field("demo", &LeagueDefinitionModel::demotePositions)
                                           .Field("p", &LeagueDefinitionModel::pointsPerWin)
                                           .Field("rwm", &LeagueDefinitionModel::rewardModel)
                                           .Field("bp", &LeagueDefinitionModel::bonusPercentage)
                                           .Build();
    return schema;
}

// The dictionary is wrapped in an object with a single key, so a document has the shape
// {"ld_dict":{"x":{"lid":"x"}}}.
const json::Schema& LeagueDefinitions::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<LeagueDefinitions>().Field("ld_dict", &LeagueDefinitions::definitions).Build();
    return schema;
}

// "e" is the enabled flag and is repeated in the header as EnabledFieldName; the two spellings
// must stay equal.
const json::Schema& Event::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<Event>().Field("id", &Event::id).Field("e", &Event::enabled).Build();
    return schema;
}

// Here "e" is the id of an event, not a flag as in Event. "e" and "u" are repeated in the header
// as EventIdFieldName and UserIdFieldName, so a change to either key has to be made there too.
const json::Schema& EventUser::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EventUser>()
                                           .Field("id", &EventUser::id)
                                           .Field("e", &EventUser::eventId)
                                           .Field("u", &EventUser::userId)
                                           .Field("ca", &EventUser::createdAt)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
