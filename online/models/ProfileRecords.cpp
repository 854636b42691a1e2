/*
 * Ties the members of the profile records to their short JSON keys and computes one average from
 * the statistics. Each JsonSchema builds its table on the first call and returns the same object
 * afterwards. The records nest: a login reply holds the user profile, which holds the game
 * profile, which holds the inventory, league, statistics and other parts. A member without a Field
 * line stays out of the JSON. The key strings are the contract with the server, so a member can be
 * renamed freely, but a changed key no longer matches the data sent.
 */
#include "online/models/ProfileRecords.h"

#include "engine/math/Mathf.h"
#include "online/json/JsonSchema.h"

namespace Online::Server::Models {

// Averages only the standard matches; tournament matches are left out. The divisor is the number
// of entries, so a day missing from the list does not count as zero. Ties go to the even
// neighbour: days with 2 and 3 matches give 2.5 and return 2, while 3 and 4 give 3.5 and return 4.
std::int32_t StatisticsProfileExtensions::GetRoundedAverageStandardGamesPlayedPerDay(
    const StatisticsProfile* profile) {
    // The empty check also guards the division below: 0.0 / 0.0 would be NaN, and converting NaN
    // to an integer is undefined.
    if (profile == nullptr || profile->gamesPlayedPerDay.empty()) return 0;
    // Summed as a double because an int32 total could overflow: two entries of 2,000,000,000 add
    // up to 4,000,000,000, above the int32 limit of 2,147,483,647, although their mean fits.
    double sum = 0.0;
    for (const GamesPlayedPerDay& day : profile->gamesPlayedPerDay) sum += day.standardMatchesPlayed;
    const double mean = sum / static_cast<double>(profile->gamesPlayedPerDay.size());
    // The mean of int32 values always fits an int32.
    return static_cast<std::int32_t>(engine::RoundHalfToEven(mean));
}

const json::Schema& SessionProfile::JsonSchema() {
    // A function-local static is initialised once, even when several threads make the first call
    // together. The reference handed out stays valid until static objects are destroyed at exit,
    // so callers need not copy the schema. The other JsonSchema functions below rely on the same
    // pattern.
    static const json::Schema schema =
        json::SchemaBuilder<SessionProfile>().Field("si", &SessionProfile::sessionId).Build();
    return schema;
}

// "si" is the session id in SessionProfile and "ur_dt" the next start of day in TimeProfile. The
// records do not clash because each is an object of its own: in UserProfile this one sits under
// "chp" and the session under "sp".
const json::Schema& CohortProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<CohortProfile>()
                                           .Field("si", &CohortProfile::testCohort)
                                           .Field("ur_dt", &CohortProfile::testExpiration)
                                           .Build();
    return schema;
}

// The id is a plain int32 and not an FtueStep, so a number without an enumerator can be held, and
// comparing it with a step needs a cast.
const json::Schema& FtueStepProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FtueStepProfile>()
                                           .Field("id", &FtueStepProfile::id)
                                           .Field("d", &FtueStepProfile::discovered)
                                           .Field("c", &FtueStepProfile::completed)
                                           .Build();
    return schema;
}

// Progress is held in three forms: steps with flags per id, completedSteps as a list, and
// lastCompletedStep. Nothing here keeps them in agreement. The last one is optional, which
// separates "no value" from StepNone, whose number is 0. In completedSteps the numbers 1 and 11
// stand for StepBagNew and StepCharMenu.
const json::Schema& FtueProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<FtueProfile>()
                                           .Field("imp", &FtueProfile::introMatchPlayed)
                                           .Field("s", &FtueProfile::steps)
                                           .Field("cs", &FtueProfile::completedSteps)
                                           .Field("lcs", &FtueProfile::lastCompletedStep)
                                           .Field("ftt", &FtueProfile::freeTournamentTicket)
                                           .Field("mn", &FtueProfile::minigames)
                                           .Build();
    return schema;
}

// CharactersProfile uses the key "c_d" too, with a different value type; the parent keys "i" and
// "cp" in GameProfile keep the two apart.
const json::Schema& InventoryProfile::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<InventoryProfile>().Field("c_d", &InventoryProfile::currenciesDict).Build();
    return schema;
}

// serverTimeUserDifferenteceTs has no Field line, so the JSON neither sets it nor shows it.
const json::Schema& TimeProfile::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<TimeProfile>().Field("ur_dt", &TimeProfile::userNextStartOfDayUtc).Build();
    return schema;
}

const json::Schema& CharactersProfile::JsonSchema() {
    static const json::Schema schema =
        json::SchemaBuilder<CharactersProfile>().Field("c_d", &CharactersProfile::charactersDict).Build();
    return schema;
}

// daysPlayed also exists in StatisticsProfile under the same key "dp". They are separate numbers
// with different starting values, 0 here and 1 there, and nothing in this code copies one to the
// other.
const json::Schema& PlayerProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PlayerProfile>()
                                           .Field("n", &PlayerProfile::name)
                                           .Field("aid", &PlayerProfile::azure_id)
                                           .Field("ppid", &PlayerProfile::profilePictureId)
                                           .Field("c", &PlayerProfile::countryCode)
                                           .Field("l", &PlayerProfile::language)
                                           .Field("ad", &PlayerProfile::accuracyData)
                                           .Field("dp", &PlayerProfile::daysPlayed)
                                           .Build();
    return schema;
}

// Both are int64 counts, and neither key nor member names the unit.
const json::Schema& PlayTimeData::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<PlayTimeData>()
                                           .Field("mpt", &PlayTimeData::menusPlayTime)
                                           .Field("gpt", &PlayTimeData::gamePlayTime)
                                           .Build();
    return schema;
}

// One entry of the "gppd" list in StatisticsProfile; "smp" is the number that the average above
// reads.
const json::Schema& GamesPlayedPerDay::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<GamesPlayedPerDay>()
                                           .Field("d", &GamesPlayedPerDay::day)
                                           .Field("smp", &GamesPlayedPerDay::standardMatchesPlayed)
                                           .Field("tmp", &GamesPlayedPerDay::tournamentMatchesPlayed)
                                           .Build();
    return schema;
}

// Five members are left out on purpose: currentDayStart, lastTournamentRoundId and the three
// lastSelected...Ids lists. For the selections the JSON has only the single strings under "l5sc",
// "l5sf" and "l5ss", so filling the lists does not change what is sent.
const json::Schema& StatisticsProfile::JsonSchema() {
    using S = StatisticsProfile;
    static const json::Schema schema = json::SchemaBuilder<S>()
                                           .Field("lmp", &S::leagueMatchesPlayed)
                                           .Field("lmw", &S::leagueMatchesWon)
                                           .Field("lml", &S::leagueMatchesLost)
                                           .Field("fsc", &S::ftueStepsCompleted)
                                           .Field("gfs", &S::gameplayFtueStep)
                                           .Field("mfs", &S::metaFtueStep)
                                           .Field("sp", &S::sessionsPlayed)
                                           .Field("dp", &S::daysPlayed)
                                           .Field("tqrp", &S::tournamentQualifyingRoundsPlayed)
                                           .Field("tfrp", &S::tournamentFinalRoundsPlayed)
                                           .Field("gppd", &S::gamesPlayedPerDay)
                                           .Field("l5sc", &S::last5SelectedCharacterId)
                                           .Field("l5sf", &S::last5SelectedFootballId)
                                           .Field("l5ss", &S::last5SelectedShoeId)
                                           .Field("pt", &S::playTime)
                                           .Build();
    return schema;
}

// Most parts are held by value, so they exist with their defaults even before any JSON is read.
// userProperties is the exception: it is a shared_ptr that starts out null, and copies of the
// profile share one document. azure_id has no Field line. The key "ap" is repeated in
// ArenaProfileFieldName, so change both together.
const json::Schema& GameProfile::JsonSchema() {
    using G = GameProfile;
    static const json::Schema schema = json::SchemaBuilder<G>()
                                           .Field("i", &G::inventoryProfile)
                                           .Field("tp", &G::timeProfile)
                                           .Field("cp", &G::charactersProfile)
                                           .Field("gep", &G::gearProfile)
                                           .Field("pp", &G::playerProfile)
                                           .Field("rp", &G::ratingProfile)
                                           .Field("lp", &G::leagueProfile)
                                           .Field("fp", &G::ftueProfile)
                                           .Field("gp", &G::groupProfile)
                                           .Field("shp", &G::shopProfile)
                                           .Field("ap", &G::arenaProfile)
                                           .Field("bagp", &G::bagsProfile)
                                           .Field("lop", &G::loadoutProfile)
                                           .Field("nu", &G::isNewUser)
                                           .Field("prop", &G::userProperties)
                                           .Field("dloc", &G::deviceLocation)
                                           .Field("statp", &G::statisticsProfile)
                                           .Field("mp", &G::missionsProfile)
                                           .Field("ldp", &G::leaderboardProfile)
                                           .Field("dcp", &G::dailyChallengesProfile)
                                           .Build();
    return schema;
}

// Nine of these keys also exist as ...FieldName constants in the struct, from "aid" to "d"; a key
// changed here must be changed there. userFlags and rngNumber have no Field line. Key meanings
// depend on the level: "gp" is the game profile here but the group profile inside GameProfile, and
// "sp" is the session object here but a session count in StatisticsProfile.
const json::Schema& UserProfile::JsonSchema() {
    using U = UserProfile;
    // The record derives from OnlineResultCommon, so its schema names that base as well as its own
    // fields. GameProfile has no such base and therefore no such line.
    static const json::Schema schema = json::SchemaBuilder<U>()
                                           .Base<OnlineResultCommon>()
                                           .Field("aid", &U::azure_id)
                                           .Field("ch", &U::cohort)
                                           .Field("chp", &U::abTestActiveProfile)
                                           .Field("did", &U::device_id)
                                           .Field("agpid", &U::google_id)
                                           .Field("iosid", &U::apple_id)
                                           .Field("etsid", &U::test_sns_editor_id)
                                           .Field("cdt", &U::creationDateDt)
                                           .Field("lld", &U::lastLoginDt)
                                           .Field("gp", &U::gameProfile)
                                           .Field("sp", &U::sessionProfile)
                                           .Field("d", &U::deleted)
                                           .Build();
    return schema;
}

// The sent events are kept as plain int32 ids, so an id without an enumerator can still be stored.
// To test for an event, cast it: Events::first_IAP is 500. The ids are not evenly spaced, as 15
// viewed ads are 1320 but 20 are 1340, so take them from the enum and don't calculate them.
const json::Schema& AttributionProfile::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<AttributionProfile>()
                                           .Base<OnlineResultCommon>()
                                           .Field("aid", &AttributionProfile::azure_id)
                                           .Field("aes_l", &AttributionProfile::attributionEventsSentList)
                                           .Build();
    return schema;
}

// The top of the tree: the player's name, for example, is reached through "up", "gp", "pp" and
// "n". userProfile and attributionProfile start out null, and so does gameProfile inside the user
// profile, so check each pointer on the way down. The "aid" key occurs here and again in the
// nested profiles, and nothing in this code checks that the values agree.
const json::Schema& LoginResponse::JsonSchema() {
    static const json::Schema schema = json::SchemaBuilder<LoginResponse>()
                                           .Base<OnlineResultCommon>()
                                           .Field("aid", &LoginResponse::azure_id)
                                           .Field("cts", &LoginResponse::gameConfigTimestamp)
                                           .Field("at", &LoginResponse::accessToken)
                                           .Field("up", &LoginResponse::userProfile)
                                           .Field("atp", &LoginResponse::attributionProfile)
                                           .Build();
    return schema;
}

}  // namespace Online::Server::Models
