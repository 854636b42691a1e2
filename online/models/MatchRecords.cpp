/*
 * Supplies the JSON field tables for match search, shot statistics, match reports and stored
 * matches, plus the hash of a kick position and the expiry test of a stored match. Each JsonSchema
 * function ties short wire keys to struct members through a builder, and nested records such as a
 * report's metadata are listed as members of the record that holds them. The key strings are the
 * contract with the backend: a C++ member can be renamed freely, while changing a literal changes
 * the messages. The same short key can mean different things in different records, so read a key
 * together with its struct.
 */
#include "online/models/MatchRecords.h"

#include "engine/text/DateTime.h"
#include "online/json/JsonSchema.h"
#include "online/models/BagRecords.h"
#include "online/models/ProfileRecords.h"

namespace Online::Server::Models {

// Serves std::hash, while equality compares all three fields, so colliding keys still stay apart
// in a hashed container. Example: Distance 20, Angle -10, WallCount 3 gives -10 + 5120 + 24576 -
// 3584 = 26102, and the negative sign turns it into -26102. Angle 10 at the same spot gives 26122.
std::int32_t ShotPositionIdentifier::GetHashCode() const {
    // Unsigned arithmetic wraps where the signed form would overflow; the conversion back is modular.
    const std::int32_t sign = Angle < 0 ? -1 : (Angle > 0 ? 1 : 0);
    // The remainder lies between -179 and 179, so angles a half turn apart on the same side share
    // a hash: 190 and 10 both leave 10.
    const std::int32_t remainder = Angle % 180;  // truncating: keeps the sign of Angle
    // For angles of one sign the remainder spans fewer than 256 values, so neighbouring distances
    // do not overlap. Distances from 0 to 31 fit below one wall step of 8192; Distance 32 without
    // a wall adds the same amount as Distance 0 with a WallCount of 1. The constant 3584 equals 14
    // * 256, so the sum can drop below zero for short distances without a wall, which unsigned
    // arithmetic represents modulo 2^32.
    const std::uint32_t sum = static_cast<std::uint32_t>(remainder) +
                              256u * static_cast<std::uint32_t>(Distance) +
                              8192u * static_cast<std::uint32_t>(WallCount) - 3584u;
    // A sign of -1 becomes 2^32 - 1, and multiplying by it negates the sum modulo 2^32. Mirrored
    // angles can still meet: at Distance 14 without a wall, Angle 5 gives 5 and Angle -5 gives -1
    // * -5 = 5.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(sign) * sum);
}

// Reads the clock on every call, so the answer for the same record can change from false to true
// between two calls. The record itself is not modified, and status and endedAt play no part.
bool QuickMatch::IsExpired() const {
    // This test must come first, because the code below dereferences the optional.
    if (!expiresAt) return false;
    // A value read with an offset is local time; compare instants in UTC.
    const engine::DateTime expiry =
        expiresAt->Kind() == engine::DateTimeKind::Local ? expiresAt->ToUniversalTime() : *expiresAt;
    // The comparison is strict: a match whose expiry equals the current instant still counts as
    // running.
    return expiry < engine::DateTime::UtcNow();
}

const json::Schema& ShotPositionIdentifier::JsonSchema() {
    // A function-local static is built once, on the first call, and C++ makes that initialization
    // thread-safe. Later calls return the same object, so callers may keep the reference while the
    // program runs. The other schemas below follow this pattern.
    static const json::Schema schema = json::SchemaBuilder<ShotPositionIdentifier>()
                                           .Field("dist", &ShotPositionIdentifier::Distance)
                                           .Field("ang", &ShotPositionIdentifier::Angle)
                                           .Field("wc", &ShotPositionIdentifier::WallCount)
                                           .Build();
    return schema;
}

const json::Schema& AnchorData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AnchorData>()
                                           .Field("r", &AnchorData::Row)
                                           .Field("c", &AnchorData::Column)
                                           .Field("w", &AnchorData::weight)
                                           .Build();
    return schema;
}

// The cells travel under "a" here, but under "anch" in ShotAggregatedData, although both members
// are lists of AnchorData.
const json::Schema& AccuracyData::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<AccuracyData>().Field("a", &AccuracyData::anchors).Build();
    return schema;
}

const json::Schema& ShotAggregatedData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShotAggregatedData>()
                                           .Field("ss", &ShotAggregatedData::swipeAverageSpeed)
                                           .Field("scf", &ShotAggregatedData::swipeCurvetureAverageFactor)
                                           .Field("aggc", &ShotAggregatedData::aggragatedCount)
                                           .Field("anch", &ShotAggregatedData::anchors)
                                           .Build();
    return schema;
}

// The position is held by value and is present in every entry, while the aggregate is a pointer
// and can be null, so test it before use.
const json::Schema& ShotServerData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShotServerData>()
                                           .Field("id", &ShotServerData::positionIdentifier)
                                           .Field("aggd", &ShotServerData::aggregatedData)
                                           .Build();
    return schema;
}

const json::Schema& CharacterPlaystyleProfile::JsonSchema() {
    using P = CharacterPlaystyleProfile;
    static const json::Schema schema =
        json::SchemaBuilder<P>()
            .Base<OnlineResultCommon>()
            .Field("aid", &P::azure_id)
            .Field("nsl", &P::playstyleShotEntries)
            .Field("cnt", &P::matchCount)
            .Field("agm_min", &P::ponderatedAverageGoalkeeperMinigameMinValue)
            .Field("agm_max", &P::ponderatedAverageGoalkeeperMinigameMaxValue)
            .Field("agm_n_min", &P::ponderatedAverageNewGoalkeeperMinigameMinValue)
            .Field("agm_n_max", &P::ponderatedAverageNewGoalkeeperMinigameMaxValue)
            .Build();
    return schema;
}

// "pid" is the kick position here, whereas in PlayerResult and FindMatchResponse it is a player
// id.
const json::Schema& ShotClientData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<ShotClientData>()
                                           .Field("pid", &ShotClientData::positionIdentifier)
                                           .Field("ss", &ShotClientData::swipeSpeed)
                                           .Field("scf", &ShotClientData::swipeCurvetureFactor)
                                           .Field("r", &ShotClientData::Row)
                                           .Field("c", &ShotClientData::Column)
                                           .Build();
    return schema;
}

const json::Schema& PlayerResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PlayerResult>()
                                           .Field("pid", &PlayerResult::playerId)
                                           .Field("sr", &PlayerResult::strikeResults)
                                           .Build();
    return schema;
}

// "sr" is a single ShotResult number here, but a list of booleans in PlayerResult. A
// default-constructed entry holds 0, which names no ShotResult, and IsGoal returns false for it.
const json::Schema& TurnStatistic::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<TurnStatistic>()
                                           .Field("rid", &TurnStatistic::roundId)
                                           .Field("sr", &TurnStatistic::shotResult)
                                           .Field("iwr", &TurnStatistic::isWallRound)
                                           .Field("sp", &TurnStatistic::shotPowerKmH)
                                           .Build();
    return schema;
}

const json::Schema& MatchStatistics::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MatchStatistics>()
                                           .Field("pcid", &MatchStatistics::playerCharacterId)
                                           .Field("ocid", &MatchStatistics::opponentCharacterId)
                                           .Field("arid", &MatchStatistics::arenaId)
                                           .Field("gkid", &MatchStatistics::goalkeeperId)
                                           .Field("pt_l", &MatchStatistics::playerTurns)
                                           .Field("ot_l", &MatchStatistics::opponentTurns)
                                           .Build();
    return schema;
}

// The first four keys are required. Only "lpad" is registered with AllowNull, since a forfeit
// report has no aim history and sends null there; the other three need a value, so playerResults
// must be set before the report is written.
const json::Schema& MatchData::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<MatchData>()
            .Field("sc", &MatchData::strikeCount, json::Required::Always)
            .Field("gmt", &MatchData::gameModeType, json::Required::Always)
            .Field("pr", &MatchData::playerResults, json::Required::Always)
            .Field("lpad", &MatchData::localPlayerAcuracyData, json::Required::AllowNull)
            .Field("pls", &MatchData::shotsHistory)
            .Field("pts", &MatchData::playTimeSeconds)
            .Field("mstat", &MatchData::matchStatistics)
            .Field("gkmin", &MatchData::gkSaveMinValue)
            .Field("gkmax", &MatchData::gkSaveMaxValue)
            .Field("gknewmin", &MatchData::gkSaveNewMinValue)
            .Field("gknewmax", &MatchData::gkSaveNewMaxValue)
            .Build();
    return schema;
}

// The league goes out as "lg" here and comes back as "lg" in FindMatchResponse, but the
// finished-match report names it "lid". The game mode likewise is "gmt" here and "gm" in the
// response.
const json::Schema& FindMatchRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<FindMatchRequest>()
            .Base<OnlineRequestCommon>()
            .Field("gmt", &FindMatchRequest::gameModeType, json::Required::Always)
            .Field("lg", &FindMatchRequest::leagueId)
            .Build();
    return schema;
}

const json::Schema& FindMatchResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FindMatchResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("mid", &FindMatchResponse::matchId)
                                           .Field("gm", &FindMatchResponse::gameMode)
                                           .Field("lg", &FindMatchResponse::leagueId)
                                           .Field("pid", &FindMatchResponse::playerId)
                                           .Field("pp", &FindMatchResponse::playerProfile)
                                           .Field("c", &FindMatchResponse::character)
                                           .Field("g", &FindMatchResponse::gear)
                                           .Field("bm", &FindMatchResponse::botModel)
                                           .Field("osr", &FindMatchResponse::opponentSkillRating)
                                           .Field("cpp", &FindMatchResponse::characterPlaystyleProfile)
                                           .Field("gp", &FindMatchResponse::gameProfile)
                                           .Build();
    return schema;
}

// matchId is an optional and metadata a pointer, so both start out unset, yet both are required:
// fill them before the request is written. leagueId is not marked as required.
const json::Schema& LeagueMatchFinishedRequest::JsonSchema() {
    using R = LeagueMatchFinishedRequest;
    static const json::Schema schema = json::SchemaBuilder<R>()
                                           .Base<EmptyRequestCommon>()
                                           .Field("mid", &R::matchId, json::Required::Always)
                                           .Field("lid", &R::leagueId)
                                           .Field("w", &R::win, json::Required::Always)
                                           .Field("mtd", &R::metadata, json::Required::Always)
                                           .Build();
    return schema;
}

// Adds no keys of its own, so a forfeit has the same body as a finished match and a field added to
// LeagueMatchFinishedRequest appears in both.
const json::Schema& ForfeitMatchRequest::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<ForfeitMatchRequest>().Base<LeagueMatchFinishedRequest>().Build();
    return schema;
}

const json::Schema& MatchResult::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<MatchResult>()
                                           .Field("cp", &MatchResult::careerPoints)
                                           .Field("wc", &MatchResult::winCurrencies)
                                           .Field("lp", &MatchResult::leaguePoints)
                                           .Field("rc", &MatchResult::ratingChange)
                                           .Build();
    return schema;
}

// userProperties is kept as a JSON document instead of a typed record, and ordered_json preserves
// the order of its keys. The members are all pointers, so check each one before use.
const json::Schema& LeagueMatchFinishedResponse::JsonSchema() {
    using R = LeagueMatchFinishedResponse;
    static const json::Schema schema = json::SchemaBuilder<R>()
                                           .Base<EmptyResultCommon>()
                                           .Field("gp", &R::gameProfile)
                                           .Field("up", &R::userProperties)
                                           .Field("mr", &R::matchResult)
                                           .Field("bbm", &R::bagBundleModel)
                                           .Field("ler", &R::leaderboardEntries)
                                           .Build();
    return schema;
}

// Apart from "id", these keys repeat the FieldName constants of QuickMatch in the header as
// literals; change both together. player2 decides IsBot, so an empty "p2" marks the match as a bot
// match.
const json::Schema& QuickMatch::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<QuickMatch>()
                                           .Field("id", &QuickMatch::id)
                                           .Field("t", &QuickMatch::gameModeType)
                                           .Field("p1", &QuickMatch::player1)
                                           .Field("p2", &QuickMatch::player2)
                                           .Field("p2pp", &QuickMatch::player2Profile)
                                           .Field("p2c", &QuickMatch::player2Character)
                                           .Field("p2g", &QuickMatch::player2Gear)
                                           .Field("ps", &QuickMatch::pointsScored)
                                           .Field("pc", &QuickMatch::pointsConceded)
                                           .Field("s", &QuickMatch::status)
                                           .Field("w", &QuickMatch::win)
                                           .Field("mtd", &QuickMatch::metadata)
                                           .Field("sa", &QuickMatch::startedAt)
                                           .Field("ea", &QuickMatch::endedAt)
                                           .Field("ex", &QuickMatch::expiresAt)
                                           .Field("f", &QuickMatch::forfeited)
                                           .Build();
    return schema;
}

// Shares most keys with QuickMatch but has no win, metadata or forfeit field, and "e" is the event
// id while the end time is "ea". The three times have no FieldName constants in this struct.
const json::Schema& EventMatch::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<EventMatch>()
                                           .Base<OnlineResultCommon>()
                                           .Field("id", &EventMatch::id)
                                           .Field("e", &EventMatch::eventId)
                                           .Field("p1", &EventMatch::player1)
                                           .Field("p2", &EventMatch::player2)
                                           .Field("ps", &EventMatch::pointsScored)
                                           .Field("pc", &EventMatch::pointsConceded)
                                           .Field("s", &EventMatch::status)
                                           .Field("sa", &EventMatch::startedAt)
                                           .Field("ea", &EventMatch::endedAt)
                                           .Field("ex", &EventMatch::expiresAt)
                                           .Build();
    return schema;
}

// Nests a whole FindMatchResponse under "m", so the opponent's fields sit one level deeper than in
// a plain response.
const json::Schema& FindMatchResponseWrapper::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FindMatchResponseWrapper>()
                                           .Base<OnlineResultCommon>()
                                           .Field("m", &FindMatchResponseWrapper::match)
                                           .Field("n", &FindMatchResponseWrapper::isNew)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
