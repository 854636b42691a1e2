/*
 * Binds each tournament record to its JSON form, naming the wire key of every member it exchanges.
 * Each JsonSchema builds its table on the first call and hands out the same object from then on,
 * so callers may keep the reference. Records derived from a request or result base take in that
 * base's bindings through Base before adding their own. Lists, maps and shared pointers of records
 * are bound as members, so a reply such as UserTournamentsInfo nests several of these schemas.
 * Keys have meaning only within their record: "ps" is the bot profiles in one and the points
 * scored in another.
 */
#include "online/models/TournamentRecords.h"

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"

namespace Online::Server::Models {

const json::Schema& BotProfile::JsonSchema() {
    // A function-local static: C++ runs the initialiser once, even when several threads make the
    // first call together. If building throws, the static stays uninitialised and the next call
    // tries again. The other schemas here rely on the same rule.
    static const json::Schema schema = json::SchemaBuilder<BotProfile>()
                                           .Field("p", &BotProfile::Percentage)
                                           .Field("min", &BotProfile::MinPoints)
                                           .Field("max", &BotProfile::MaxPoints)
                                           .Build();
    return schema;
}

// The keys of "ps" are free strings and its values are BotProfile records, so a change to the
// BotProfile schema changes this one's JSON too. "pf" also stands in the header as
// PercentToFillFieldName; the two must stay equal.
const json::Schema& TournamentBotConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentBotConfig>()
                                           .Field("e", &TournamentBotConfig::Enabled)
                                           .Field("pf", &TournamentBotConfig::PercentToFill)
                                           .Field("ru", &TournamentBotConfig::RampUpTime)
                                           .Field("ps", &TournamentBotConfig::BotProfiles)
                                           .Build();
    return schema;
}

// maxDurationAfterEnd is the one optional here, so a round without a value can be told from a
// round with 0. For the match limit, "m" of 20 means twenty matches while 9999 means no limit; the
// schema passes both as plain numbers, and the reader of the field has to make the distinction.
const json::Schema& TournamentRound::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentRound>()
                                           .Field("id", &TournamentRound::id)
                                           .Field("t", &TournamentRound::tournamentId)
                                           .Field("e", &TournamentRound::enabled)
                                           .Field("ca", &TournamentRound::createdAt)
                                           .Field("n", &TournamentRound::userFriendlyName)
                                           .Field("lrid", &TournamentRound::loserRewardId)
                                           .Field("wrid", &TournamentRound::winnerRewardId)
                                           .Field("o", &TournamentRound::order)
                                           .Field("sd", &TournamentRound::startDate)
                                           .Field("ed", &TournamentRound::endDate)
                                           .Field("gc", &TournamentRound::groupCapacity)
                                           .Field("m", &TournamentRound::matches)
                                           .Field("mde", &TournamentRound::maxDurationAfterEnd)
                                           .Build();
    return schema;
}

// "cr" and "r" belong together but are bound separately. With three rounds the usable indexes are
// 0 to 2, and the default index 0 has no round behind it while the list is empty, so test the size
// before indexing. A null botConfig means no bot settings came, and an empty updatedAt means no
// update time. arenaId and version start at 1, not 0, in a newly made record.
const json::Schema& Tournament::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Tournament>()
                                           .Field("id", &Tournament::id)
                                           .Field("n", &Tournament::name)
                                           .Field("e", &Tournament::enabled)
                                           .Field("a", &Tournament::archived)
                                           .Field("ca", &Tournament::createdAt)
                                           .Field("ua", &Tournament::updatedAt)
                                           .Field("d", &Tournament::description)
                                           .Field("sd", &Tournament::startDate)
                                           .Field("ed", &Tournament::endDate)
                                           .Field("rs", &Tournament::registrationStartDate)
                                           .Field("re", &Tournament::registrationEndDate)
                                           .Field("r", &Tournament::rounds)
                                           .Field("cr", &Tournament::currentRound)
                                           .Field("rw", &Tournament::rewards)
                                           .Field("rwb", &Tournament::rewardBottom)
                                           .Field("ef", &Tournament::entryFee)
                                           .Field("jt", &Tournament::joinTicket)
                                           .Field("jf", &Tournament::joinFee)
                                           .Field("rf", &Tournament::replayFee)
                                           .Field("rg", &Tournament::replayGems)
                                           .Field("ml", &Tournament::minLevel)
                                           .Field("aid", &Tournament::arenaId)
                                           .Field("v", &Tournament::version)
                                           .Field("bc", &Tournament::botConfig)
                                           .Build();
    return schema;
}

// Several keys differ in meaning from those of Tournament: "r" is one round's id here but the list
// of rounds there, and "bc" is a number of bots here but the bot settings there. "e" enables the
// group itself, "be" only its bots.
const json::Schema& TournamentRoundGroup::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentRoundGroup>()
                                           .Field("id", &TournamentRoundGroup::id)
                                           .Field("t", &TournamentRoundGroup::tournamentId)
                                           .Field("r", &TournamentRoundGroup::roundId)
                                           .Field("l", &TournamentRoundGroup::leaderboardId)
                                           .Field("le", &TournamentRoundGroup::leagueId)
                                           .Field("ca", &TournamentRoundGroup::createdAt)
                                           .Field("e", &TournamentRoundGroup::enabled)
                                           .Field("co", &TournamentRoundGroup::count)
                                           .Field("cap", &TournamentRoundGroup::capacity)
                                           .Field("ac", &TournamentRoundGroup::availableCapacity)
                                           .Field("bc", &TournamentRoundGroup::botCount)
                                           .Field("tg", &TournamentRoundGroup::tags)
                                           .Field("be", &TournamentRoundGroup::botsEnabled)
                                           .Build();
    return schema;
}

// The times are DateTime values here, not the whole seconds of the round and tournament records,
// so they can't be compared with those without conversion. endedAt and expiresAt are optional and
// may be empty. Take care with "s": it is the status here, while the match report uses it for the
// points scored, which this record calls "ps".
const json::Schema& TournamentMatch::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentMatch>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &TournamentMatch::id)
                                           .Field("g", &TournamentMatch::groupId)
                                           .Field("r", &TournamentMatch::roundId)
                                           .Field("t", &TournamentMatch::tournamentId)
                                           .Field("p1", &TournamentMatch::player1)
                                           .Field("p2", &TournamentMatch::player2)
                                           .Field("ps", &TournamentMatch::pointsScored)
                                           .Field("pc", &TournamentMatch::pointsConceded)
                                           .Field("s", &TournamentMatch::status)
                                           .Field("sa", &TournamentMatch::startedAt)
                                           .Field("ea", &TournamentMatch::endedAt)
                                           .Field("ex", &TournamentMatch::expiresAt)
                                           .Field("mi", &TournamentMatch::matchInfo)
                                           .Field("f", &TournamentMatch::forfeited)
                                           .Build();
    return schema;
}

// Three members are marked Required::Always. tournamentId is an optional, so it starts out with no
// value and has to be filled before the report is sent; the two scores start at 0, which is a
// valid score, so forgetting to set them doesn't show. shots starts at 5, its upper limit, and
// metadata carries no requirement because a report may go without it.
const json::Schema& TournamentMatchEnd::JsonSchema() {
    using R = TournamentMatchEnd;
    // Base adds the request id, which the backend client fills in, so code that builds a report
    // sets only the members bound below it.
    static const json::Schema schema = json::SchemaBuilder<R>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("id", &R::tournamentId, json::Required::Always)
                                           .Field("s", &R::pointsScored, json::Required::Always)
                                           .Field("c", &R::pointsConceded, json::Required::Always)
                                           .Field("sh", &R::shots, json::Required::AllowNull)
                                           .Field("mtd", &R::metadata)
                                           .Build();
    return schema;
}

// The "id" of this request is a tournament's. The round and group requests below use the same key
// for their own ids, so the three bodies look alike and only the chosen record type tells which id
// is meant.
const json::Schema& TournamentIdRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<TournamentIdRequest>()
            .Base<OnlineRequestCommon>()
            .Field("id", &TournamentIdRequest::tournamentId, json::Required::Always)
            .Build();
    return schema;
}

// The id is held in an optional so that "never set" differs from an empty string. With
// Required::Always, a caller must give it a value before sending.
const json::Schema& RoundIdRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<RoundIdRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("id", &RoundIdRequest::roundId, json::Required::Always)
                                           .Build();
    return schema;
}

// Same shape as RoundIdRequest but a separate type, which lets the compiler catch a round request
// passed where a group request is expected.
const json::Schema& GroupIdRequest::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GroupIdRequest>()
                                           .Base<OnlineRequestCommon>()
                                           .Field("id", &GroupIdRequest::groupId, json::Required::Always)
                                           .Build();
    return schema;
}

// "t" is an array of whole tournaments here; in the round, group and match records the same key is
// the id string of one tournament.
const json::Schema& Tournaments::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<Tournaments>()
                                           .Base<OnlineResultCommon>()
                                           .Field("t", &Tournaments::tournaments)
                                           .Build();
    return schema;
}

// "m" is an array of matches here, but a plain number in TournamentRound, where it is the match
// limit.
const json::Schema& TournamentMatches::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentMatches>()
                                           .Base<OnlineResultCommon>()
                                           .Field("m", &TournamentMatches::matches)
                                           .Build();
    return schema;
}

// The groups travel under "b", not under the "g" that TournamentMatch and UserTournamentRoundInfo
// use for a group.
const json::Schema& TournamentRoundGroups::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentRoundGroups>()
                                           .Base<OnlineResultCommon>()
                                           .Field("b", &TournamentRoundGroups::groups)
                                           .Build();
    return schema;
}

// Each element goes through the TournamentRound schema, the same one that serves the rounds nested
// in a Tournament, so a key changed there changes both.
const json::Schema& TournamentRounds::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentRounds>()
                                           .Base<OnlineResultCommon>()
                                           .Field("r", &TournamentRounds::rounds)
                                           .Build();
    return schema;
}

// The record has no data members, so nothing is bound. A member added to the struct later doesn't
// reach the JSON until it gets a Field here.
const json::Schema& TournamentClientStats::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentClientStats>().Build();
    return schema;
}

// Empty for the same reason as TournamentClientStats; the schema still gives the type the
// JsonSchema function its sibling records have.
const json::Schema& GroupBotConfig::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GroupBotConfig>().Build();
    return schema;
}

// BotType is left out on purpose, as the header says that it never goes on the wire. A record
// filled through this schema therefore keeps BotType at its initial None, even when isBot is true.
const json::Schema& TournamentUserByGroupRound::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentUserByGroupRound>()
                                           .Field("id", &TournamentUserByGroupRound::id)
                                           .Field("uid", &TournamentUserByGroupRound::userId)
                                           .Field("gid", &TournamentUserByGroupRound::groupId)
                                           .Field("rid", &TournamentUserByGroupRound::roundId)
                                           .Field("b", &TournamentUserByGroupRound::isBot)
                                           .Field("ca", &TournamentUserByGroupRound::createdAtTimestamp)
                                           .Build();
    return schema;
}

// The user and round ids are "u" and "r" here but "uid" and "rid" in TournamentUserByGroupRound,
// so field-name constants of one record must not be used for the other.
const json::Schema& TournamentUserByRound::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TournamentUserByRound>()
                                           .Field("id", &TournamentUserByRound::id)
                                           .Field("r", &TournamentUserByRound::roundId)
                                           .Field("u", &TournamentUserByRound::userId)
                                           .Field("t", &TournamentUserByRound::tournamentId)
                                           .Field("ca", &TournamentUserByRound::createdAt)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models

namespace Online::Server {

// round and group are shared pointers and may be null: a player who isn't in the round has no
// group, so test it before reading its id. "m" is the number played and "mm" the limit, so 3 and 5
// leave two matches to play.
const json::Schema& UserTournamentRoundInfo::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UserTournamentRoundInfo>()
                                           .Field("r", &UserTournamentRoundInfo::round)
                                           .Field("g", &UserTournamentRoundInfo::group)
                                           .Field("m", &UserTournamentRoundInfo::matchesCount)
                                           .Field("mm", &UserTournamentRoundInfo::maxMatches)
                                           .Field("p", &UserTournamentRoundInfo::promotableCount)
                                           .Build();
    return schema;
}

// "m" is the waiting match here, but a count one level down in each element of "rs". "rs" itself
// is the list of rounds, while inside the tournament under "t" it is the registration start.
const json::Schema& UserTournamentInfo::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UserTournamentInfo>()
                                           .Field("t", &UserTournamentInfo::tournament)
                                           .Field("rs", &UserTournamentInfo::rounds)
                                           .Field("m", &UserTournamentInfo::currentMatch)
                                           .Build();
    return schema;
}

// The tournaments form a map by id instead of an array. The record's header only forward-declares
// UserProfile; ProfileRecords.h is included above so that the type behind "up" is complete for
// this binding.
const json::Schema& UserTournamentsInfo::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<UserTournamentsInfo>()
                                           .Base<OnlineResultCommon>()
                                           .Field("ts", &UserTournamentsInfo::tournaments)
                                           .Field("up", &UserTournamentsInfo::userProfile)
                                           .Build();
    return schema;
}

}  // namespace Online::Server
