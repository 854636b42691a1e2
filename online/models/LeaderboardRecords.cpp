/*
 * Maps leaderboard, league and season records to their short JSON keys, and answers two small
 * lookups: which reward bundle a position earns, and how a character's number and string id
 * convert into each other. Division models hold the reward bands, entries and results carry
 * players and scores, and requests carry score changes and resets. Each schema is built on first
 * use and shared afterwards, so a binding cannot vary between calls. Base adds the common request
 * or result fields; structs without it carry only the keys listed for them.
 */
#include "online/models/LeaderboardRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/ArenaRecords.h"
#include "online/models/ProfileRecords.h"

namespace Online::Server::Models {

// Scans the bands in their stored order and takes the first that contains the position. With bands
// 1 to 1 and 2 to 5, position 5 gives the second band's bundle and position 6 gives an empty
// string. Where bands overlap the earlier one wins, so their order in the configuration matters. A
// caller should read an empty string as no reward; a band whose own rewardBundle is empty gives
// the same answer.
std::string DivisionLeaderboardModel::GetRewardBundleId(std::int32_t position) const {
    for (const LeaderboardRewardModel& band : rewards) {
        // Both ends are inclusive, so a band for a single place has equal start and end, and one
        // whose start lies above its end matches nothing.
        if (band.startPosition <= position && position <= band.endPosition) return band.rewardBundle;
    }
    return {};
}

// Turns a position in characterIds into the string id without ever rejecting a number: anything
// out of range becomes the first entry. If the table had three entries, 2 would give the last one,
// while -1 and 3 would both give entry 0. The table must hold at least one entry, since the
// fallback itself reads element 0.
std::string DivisionLeaderboardEntry::GetCharacterStringForIndex(std::int32_t index) {
    // The sign is tested before the cast to an unsigned type, so the comparison with size() only
    // ever sees the index as it was passed.
    if (index < 0 || static_cast<std::size_t>(index) >= characterIds.size())
        return std::string(characterIds[0]);
    return std::string(characterIds[static_cast<std::size_t>(index)]);
}

// The reverse of GetCharacterStringForIndex, by exact, case-sensitive comparison. An unknown
// string gives 0, which is also the number of the first entry, so a caller that must tell the two
// apart has to compare the string itself. Feeding that 0 back yields the first entry's id, not the
// unknown string. The numbers are table positions: inserting or reordering entries changes what an
// already stored number means, while appending does not.
std::int32_t DivisionLeaderboardEntry::GetIdForCharacterString(std::string_view charString) {
    for (std::size_t i = 0; i < characterIds.size(); ++i) {
        if (characterIds[i] == charString) return static_cast<std::int32_t>(i);
    }
    return 0;
}

// The bundle is held as a string id. The link resolution declared for PublicGameConfig covers
// characters, gear and career milestones, not these bands, so whoever looks the bundle up has to
// handle an id that names nothing.
const json::Schema& LeaderboardRewardModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardRewardModel>()
                                           .Field("lsp", &LeaderboardRewardModel::startPosition)
                                           .Field("lep", &LeaderboardRewardModel::endPosition)
                                           .Field("lrb", &LeaderboardRewardModel::rewardBundle)
                                           .Build();
    return schema;
}

// Promotion and demotion are plain counts, and the model does not hold the size of the board they
// apply to; GeneralConfig has a separate divisionLeaderboardSize. The bands under "r" are what
// GetRewardBundleId searches, in the order in which they are stored.
const json::Schema& DivisionLeaderboardModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DivisionLeaderboardModel>()
                                           .Field("id", &DivisionLeaderboardModel::id)
                                           .Field("d", &DivisionLeaderboardModel::divisionId)
                                           .Field("n", &DivisionLeaderboardModel::name)
                                           .Field("pc", &DivisionLeaderboardModel::promotionCount)
                                           .Field("dc", &DivisionLeaderboardModel::demotionCount)
                                           .Field("r", &DivisionLeaderboardModel::rewards)
                                           .Build();
    return schema;
}

// This is the section PublicGameConfig holds under "ldbc" through a shared pointer that defaults
// to absent, so test the pointer before reaching for the models.
const json::Schema& LeaderboardConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardConfig>()
                                           .Field("dlm", &LeaderboardConfig::divisionLeaderboardModels)
                                           .Build();
    return schema;
}

// Current and previous values sit side by side under keys one letter apart: "did" and "dpid" for
// the division, "dlid" and "dplid" for its leaderboard. Swapping a pair would still compile if the
// members share a type, and would silently exchange the two weeks' or periods' data. Note also
// that the division character is "cc" while the global one is "gc".
const json::Schema& LeaderboardProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardProfile>()
                                           .Field("did", &LeaderboardProfile::divisionId)
                                           .Field("dcs", &LeaderboardProfile::divisionCurrentScore)
                                           .Field("dlid", &LeaderboardProfile::divisionLeaderboardId)
                                           .Field("dpid", &LeaderboardProfile::divisionPreviousId)
                                           .Field("dplid", &LeaderboardProfile::divisionPreviousLeaderboardId)
                                           .Field("dlsd", &LeaderboardProfile::divisionLeaderboardStartDate)
                                           .Field("dn", &LeaderboardProfile::divisionNameCache)
                                           .Field("cc", &LeaderboardProfile::divisionCharacter)
                                           .Field("drp", &LeaderboardProfile::divisionResultPresented)
                                           .Field("dut", &LeaderboardProfile::divisionUnlockedTime)
                                           .Field("gn", &LeaderboardProfile::globalNameCache)
                                           .Field("gcs", &LeaderboardProfile::globalCurrentScore)
                                           .Field("gc", &LeaderboardProfile::globalCharacterId)
                                           .Field("lu", &LeaderboardProfile::lastUpdated)
                                           .Build();
    return schema;
}

const json::Schema& GroupProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GroupProfile>()
                                           .Field("g", &GroupProfile::groupId)
                                           .Field("pg", &GroupProfile::previousGroupId)
                                           .Build();
    return schema;
}

// The entry carries a score but no rank, so a position has to be worked out elsewhere before
// DivisionLeaderboardModel::GetRewardBundleId can be asked about it.
const json::Schema& DivisionLeaderboardEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DivisionLeaderboardEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("_id", &DivisionLeaderboardEntry::_id)
                                           .Field("n", &DivisionLeaderboardEntry::name)
                                           .Field("s", &DivisionLeaderboardEntry::score)
                                           .Field("c", &DivisionLeaderboardEntry::characterId)
                                           .Build();
    return schema;
}

// Here "c" is a count, whereas in DivisionLeaderboardEntry it is the character. Both structs also
// use "_id", so the reading code has to know which of the two it expects; the keys alone are a
// poor guide.
const json::Schema& DivisionLeaderboardHeader::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DivisionLeaderboardHeader>()
                                           .Field("_id", &DivisionLeaderboardHeader::_id)
                                           .Field("d", &DivisionLeaderboardHeader::divisionId)
                                           .Field("c", &DivisionLeaderboardHeader::count)
                                           .Build();
    return schema;
}

// Unlike the division entry, this one brings its rank along under "r", so a reader need not derive
// the place from the order of the entries.
const json::Schema& GenericLeaderboardEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GenericLeaderboardEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("_id", &GenericLeaderboardEntry::_id)
                                           .Field("n", &GenericLeaderboardEntry::name)
                                           .Field("c", &GenericLeaderboardEntry::characterId)
                                           .Field("s", &GenericLeaderboardEntry::score)
                                           .Field("r", &GenericLeaderboardEntry::rank)
                                           .Field("lu", &GenericLeaderboardEntry::lastUpdated)
                                           .Build();
    return schema;
}

const json::Schema& LeaderboardSimpleEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardSimpleEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("n", &LeaderboardSimpleEntry::name)
                                           .Field("s", &LeaderboardSimpleEntry::score)
                                           .Build();
    return schema;
}

// The player's own row is given as an index next to the entries, not as a copy of the row. The
// schema does not tie the two together, so check the index against the size of the entries before
// using it, and do not reorder or filter the entries without adjusting it.
const json::Schema& LeaderboardSimpleResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardSimpleResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("le", &LeaderboardSimpleResult::entries)
                                           .Field("me", &LeaderboardSimpleResult::playerEntryIndex)
                                           .Build();
    return schema;
}

const json::Schema& Leaderboard::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Leaderboard>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &Leaderboard::id)
                                           .Field("eis", &Leaderboard::endsInSeconds)
                                           .Build();
    return schema;
}

// Several keys do not follow from the member names: "p" is azureId, "b" is IsBot and "l" is
// leaderboardId. Go by this table, not by initials, when reading a captured body.
const json::Schema& LeaderboardEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &LeaderboardEntry::id)
                                           .Field("l", &LeaderboardEntry::leaderboardId)
                                           .Field("p", &LeaderboardEntry::azureId)
                                           .Field("n", &LeaderboardEntry::name)
                                           .Field("s", &LeaderboardEntry::score)
                                           .Field("ca", &LeaderboardEntry::createdAt)
                                           .Field("ua", &LeaderboardEntry::updatedAt)
                                           .Field("r", &LeaderboardEntry::rank)
                                           .Field("b", &LeaderboardEntry::IsBot)
                                           .Build();
    return schema;
}

// The entries share the key "le" with LeaderboardSimpleResult, but the companion here is the model
// under "lm" and there is no player index.
const json::Schema& LeaderboardEntriesResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardEntriesResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("le", &LeaderboardEntriesResult::entries)
                                           .Field("lm", &LeaderboardEntriesResult::leaderboardModel)
                                           .Build();
    return schema;
}

// The found flag travels beside the entry, so a reader can tell a miss from a hit without judging
// the entry's contents. Look at the flag first.
const json::Schema& PeekLeaderboardEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PeekLeaderboardEntry>()
                                           .Base<OnlineResultCommon>()
                                           .Field("e", &PeekLeaderboardEntry::entry)
                                           .Field("f", &PeekLeaderboardEntry::found)
                                           .Build();
    return schema;
}

const json::Schema& LeaderboardCount::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardCount>()
                                           .Base<OnlineResultCommon>()
                                           .Field("c", &LeaderboardCount::count)
                                           .Build();
    return schema;
}

const json::Schema& LeaderboardResolveLeaguesResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardResolveLeaguesResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("e", &LeaderboardResolveLeaguesResult::entriesCount)
                                           .Field("r", &LeaderboardResolveLeaguesResult::resolvedCount)
                                           .Build();
    return schema;
}

const json::Schema& ResetLeaderboardResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ResetLeaderboardResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("c", &ResetLeaderboardResponse::deletedCount)
                                           .Build();
    return schema;
}

// The score requests, from this one to the decrement, all put their number under "s". A body with
// "s" set to 5 therefore does not say whether 5 is added, set or taken away; only the request type
// does. Sending one type in place of another would not show up in the keys.
const json::Schema& AddScoreRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AddScoreRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("s", &AddScoreRequest::scoreToAdd)
                                           .Build();
    return schema;
}

// Required::Always marks the score as a key that has to be present, so leaving it out is not the
// same as sending 0.
const json::Schema& GlobalLeaderboardSetPlayerRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<GlobalLeaderboardSetPlayerRequest>()
            .Base<OnlineRequestCommon>()
            .Field("s", &GlobalLeaderboardSetPlayerRequest::score, json::Required::Always)
            .Build();
    return schema;
}

const json::Schema& SetPlayerLeaderboardScoreRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<SetPlayerLeaderboardScoreRequest>()
            .Base<OnlineRequestCommon>()
            .Field("s", &SetPlayerLeaderboardScoreRequest::score, json::Required::Always)
            .Build();
    return schema;
}

const json::Schema& IncPlayerLeaderboardScoreRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<IncPlayerLeaderboardScoreRequest>()
            .Base<OnlineRequestCommon>()
            .Field("s", &IncPlayerLeaderboardScoreRequest::scoreToInc, json::Required::Always)
            .Build();
    return schema;
}

// The amount is not marked as required here, in contrast to the increment request, so the two
// bodies follow different rules when "s" is absent. The direction of the change lies in the type,
// not in the key.
const json::Schema& DecPlayerLeaderboardScoreRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DecPlayerLeaderboardScoreRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("s", &DecPlayerLeaderboardScoreRequest::scoreToDec)
                                           .Build();
    return schema;
}

// The board and the expiration are marked as required, while "id" may be left out. Code that
// builds this body by hand must supply both "l" and "e".
const json::Schema& ResetLeaderboardRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ResetLeaderboardRequest>()
            .Base<OnlineRequestCommon>()
            .Field("id", &ResetLeaderboardRequest::id)
            .Field("l", &ResetLeaderboardRequest::leaderboardId, json::Required::Always)
            .Field("e", &ResetLeaderboardRequest::expiration, json::Required::Always)
            .Build();
    return schema;
}

const json::Schema& ResolveLeaguesForLeaderboardRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ResolveLeaguesForLeaderboardRequest>()
            .Base<OnlineRequestCommon>()
            .Field("l", &ResolveLeaguesForLeaderboardRequest::leaderboardId, json::Required::Always)
            .Build();
    return schema;
}

// This struct shares its name with the global namespace Leaderboards further down. They do not
// clash because the struct lives in Online::Server::Models, but a using directive for that
// namespace at global scope can make the bare name ambiguous.
const json::Schema& Leaderboards::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Leaderboards>()
                                           .Base<OnlineResultCommon>()
                                           .Field("l", &Leaderboards::leaderboards)
                                           .Build();
    return schema;
}

// The two skill bounds are bound independently and nothing here orders them. Whether a bound
// itself belongs to the league is decided by the code that compares against it.
const json::Schema& League::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<League>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &League::id)
                                           .Field("n", &League::name)
                                           .Field("mis", &League::minSkill)
                                           .Field("mas", &League::maxSkill)
                                           .Build();
    return schema;
}

const json::Schema& Leagues::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<Leagues>().Base<OnlineResultCommon>().Field("ls", &Leagues::leagues).Build();
    return schema;
}

const json::Schema& SeasonModel::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<SeasonModel>()
                                           .Field("id", &SeasonModel::id)
                                           .Field("n", &SeasonModel::name)
                                           .Field("d", &SeasonModel::description)
                                           .Field("s", &SeasonModel::startsIn)
                                           .Field("e", &SeasonModel::endsIn)
                                           .Field("r", &SeasonModel::reward)
                                           .Build();
    return schema;
}

// Three separate parts arrive in one reply. The key "l" is the user's league here, while in the
// Leaderboards struct it holds the leaderboards.
const json::Schema& LeaguesInitData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaguesInitData>()
                                           .Base<OnlineResultCommon>()
                                           .Field("s", &LeaguesInitData::selectedSeason)
                                           .Field("l", &LeaguesInitData::userLeague)
                                           .Field("gl", &LeaguesInitData::groupLeaderboard)
                                           .Build();
    return schema;
}

// The key literals fix the JSON, not the member names, so leaderboard_id could be renamed without
// changing a stored or sent document, whereas editing "lid" would break existing ones.
const json::Schema& GroupEntry::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GroupEntry>()
                                           .Field("id", &GroupEntry::id)
                                           .Field("lid", &GroupEntry::leaderboard_id)
                                           .Field("pid", &GroupEntry::player_id)
                                           .Build();
    return schema;
}

// From here to the end of the namespace the entry structs bind nothing but "id". A member added to
// one of them stays out of the JSON until it gets a Field call as well.
const json::Schema& LeagueEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<LeagueEntry>().Field("id", &LeagueEntry::id).Build();
    return schema;
}

const json::Schema& PlayerEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<PlayerEntry>().Field("id", &PlayerEntry::id).Build();
    return schema;
}

const json::Schema& RewardEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<RewardEntry>().Field("id", &RewardEntry::id).Build();
    return schema;
}

const json::Schema& RewardItemEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<RewardItemEntry>().Field("id", &RewardItemEntry::id).Build();
    return schema;
}

const json::Schema& SeasonEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<SeasonEntry>().Field("id", &SeasonEntry::id).Build();
    return schema;
}

// As bound here, this has the same JSON shape as SeasonEntry, so a document of one kind would also
// read as the other; the caller has to keep them apart.
const json::Schema& SeasonRewardEntry::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<SeasonRewardEntry>().Field("id", &SeasonRewardEntry::id).Build();
    return schema;
}

}  // namespace Online::Server::Models

namespace Leaderboards {

// The profile comes in the same reply as the board, so both can be taken over together from a
// single answer.
const json::Schema& DivisionLeaderboardResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<DivisionLeaderboardResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("up", &DivisionLeaderboardResult::userProfile)
                                           .Field("dl", &DivisionLeaderboardResult::divisionLeaderboard)
                                           .Build();
    return schema;
}

// The top ranks and the rows around the player are separate parts and are not merged here, so a
// reader that joins them should be ready for the same player in both.
const json::Schema& GlobalLeaderboardResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GlobalLeaderboardResult>()
                                           .Base<OnlineResultCommon>()
                                           .Field("tr", &GlobalLeaderboardResult::topRanks)
                                           .Field("am", &GlobalLeaderboardResult::aroundMe)
                                           .Build();
    return schema;
}

// Points travel under "lp", not the "s" of the score requests above, so those bodies cannot stand
// in for this one.
const json::Schema& LeaderboardPointsRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LeaderboardPointsRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("lp", &LeaderboardPointsRequest::points)
                                           .Build();
    return schema;
}

}  // namespace Leaderboards
