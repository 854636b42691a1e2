// Tournament records: defaults, the id requests and the match report with their required members, and the
// player's tournament info.

#include <memory>
#include <optional>
#include <string>

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "online/models/TournamentRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using Online::Server::UserTournamentRoundInfo;
using Online::Server::UserTournamentsInfo;
using test_support::ReadFails;
using test_support::ReadOk;
using test_support::WriteFails;
using test_support::Written;

// These members start at values other than zero, so a reader that resets absent keys to 0 would
// change their meaning. The defaults are checked on new records first and then on documents that
// leave the keys out.
TEST(TournamentRecordsTests, NewRecordsHoldTheirDefaults) {
    const Tournament tournament;
    EXPECT_EQ(tournament.arenaId, 1);
    EXPECT_EQ(tournament.version, 1);
    EXPECT_TRUE(tournament.rounds.empty());
    EXPECT_EQ(tournament.botConfig, nullptr);
    EXPECT_EQ(Tournament::paddingInMinutes, 3);
    EXPECT_EQ(TournamentConsts::minimumPromotionZoneCount, 10);

    const TournamentMatchEnd end;
    EXPECT_EQ(end.shots, 5);
    // The id is optional so that "not set" can be told apart from an empty string; the required
    // checks in the tests below rest on this.
    EXPECT_FALSE(end.tournamentId.has_value());

    // A document without the keys keeps the defaults; one with them replaces them.
    const auto read = ReadOk<Tournament>(R"({"id":"T-1","n":"Weekend Cup"})");
    EXPECT_EQ(read.arenaId, 1);
    EXPECT_EQ(read.version, 1);
    const auto newer =
        ReadOk<Tournament>(R"({"id":"T-2","aid":3,"v":2,"ua":null,"r":[{"id":"R-1","m":9999}]})");
    EXPECT_EQ(newer.arenaId, 3);
    EXPECT_EQ(newer.version, 2);
    // "ua" is present but null, which reads as no value, just as a missing key does.
    EXPECT_FALSE(newer.updatedAt.has_value());
    // Stops the test here if the list is empty, because the index below is unchecked.
    ASSERT_EQ(newer.rounds.size(), 1u);
    EXPECT_EQ(newer.rounds[0].matches, 9999);
    EXPECT_FALSE(newer.rounds[0].maxDurationAfterEnd.has_value());
}

// The three requests name their member differently but share the wire key "id". The request id is
// not required: left unset, it is written as an empty string.
TEST(TournamentRecordsTests, IdRequestsWriteTheIdUnderIdAndRequireIt) {
    TournamentIdRequest tournament;
    tournament.requestId = "s-4";
    tournament.tournamentId = "T-1";
    EXPECT_EQ(json::Write(tournament), R"({"rqid":"s-4","id":"T-1"})");
    RoundIdRequest round;
    round.roundId = "R-2";
    EXPECT_EQ(json::Write(round), R"({"rqid":"","id":"R-2"})");
    GroupIdRequest group;
    group.groupId = "G-3";
    EXPECT_EQ(json::Write(group), R"({"rqid":"","id":"G-3"})");

    // An unset id must stop the request before it is sent. WriteFails hands back the error text,
    // which has to mention the key.
    EXPECT_NE(WriteFails(TournamentIdRequest{}).find("id"), std::string::npos);
    EXPECT_NE(WriteFails(RoundIdRequest{}).find("id"), std::string::npos);
    EXPECT_NE(WriteFails(GroupIdRequest{}).find("id"), std::string::npos);

    // An empty id is a value, not a null.
    TournamentIdRequest empty;
    empty.tournamentId = "";
    EXPECT_EQ(json::Write(empty), R"({"rqid":"","id":""})");

    // A missing key and an explicit null are both refused on reading, by each of the three types.
    const char* broken[] = {R"({"rqid":"s-1"})", R"({"rqid":"s-1","id":null})"};
    for (const char* text : broken) {
        ReadFails<TournamentIdRequest>(text);
        ReadFails<RoundIdRequest>(text);
        ReadFails<GroupIdRequest>(text);
    }
    // "rqid" may be left out on reading; "id" is the one key these requests insist on.
    EXPECT_EQ(ReadOk<RoundIdRequest>(R"({"id":"R-9"})").roundId, std::optional<std::string>("R-9"));
}

TEST(TournamentRecordsTests, MatchEndRequiresScoresAndThePresenceOfShots) {
    TournamentMatchEnd end;
    end.tournamentId = "T-1";
    end.pointsScored = 3;
    end.pointsConceded = 2;
    // The report is left out when the round had already ended; it still travels, as null.
    EXPECT_EQ(json::Write(end), R"({"rqid":"","id":"T-1","s":3,"c":2,"sh":5,"mtd":null})");

    TournamentMatchEnd forfeit;
    forfeit.tournamentId = "T-1";
    forfeit.pointsScored = -1;
    forfeit.pointsConceded = -1;
    // A forfeit is reported as -1 in both scores and in the shots. The values must pass through
    // unchanged, so a check that demands numbers of zero or more would break it.
    forfeit.shots = -1;
    EXPECT_EQ(Written(forfeit)["sh"], -1);

    // A new record fails on its unset tournament id, even though the shots already have their
    // default of 5.
    EXPECT_NE(WriteFails(TournamentMatchEnd{}).find("id"), std::string::npos);

    // The accepted document that the broken ones are measured against. Its score of 0 is valid:
    // the key has to be there, but its value need not differ from zero.
    ReadOk<TournamentMatchEnd>(R"({"id":"T-1","s":0,"c":4,"sh":5})");
    // Each text spoils the accepted document in one place, so a failure to reject points straight
    // at the rule that was lost. "sh" is refused when absent although the member has a default.
    const char* broken[] = {
        R"({"s":0,"c":4,"sh":5})",  // no tournament
        R"({"id":null,"s":0,"c":4,"sh":5})",
        R"({"id":"T-1","c":4,"sh":5})",           // no scored
        R"({"id":"T-1","s":0,"sh":5})",           // no conceded
        R"({"id":"T-1","s":0,"c":4})",            // "sh" must be present
        R"({"id":"T-1","s":0,"c":4,"sh":null})",  // present, but a number cannot be null
    };
    for (const char* text : broken) ReadFails<TournamentMatchEnd>(text);
}

// The bot type exists in memory alone, on neither the writing nor the reading side, so whoever
// needs it has to set it again after a record is read.
TEST(TournamentRecordsTests, BotTypeNeverTravels) {
    TournamentUserByGroupRound user;
    user.BotType = BotProfileType::Competitive;
    const nlohmann::json written = Written(user);
    // Counting the keys catches the member under whatever name it might be written, not just the
    // two names tried below.
    EXPECT_EQ(written.size(), 6u);
    EXPECT_EQ(written["id"], "");
    EXPECT_FALSE(written.contains("BotType"));
    EXPECT_FALSE(written.contains("bt"));

    const auto read = ReadOk<TournamentUserByGroupRound>(R"({"uid":"p-1","b":true,"BotType":2,"ca":17})");
    // The document carries 2 under the member's own name. It is ignored without failing the read,
    // the other fields are still filled, and the member keeps None.
    EXPECT_EQ(read.BotType, BotProfileType::None);
    EXPECT_TRUE(read.isBot);
    EXPECT_EQ(read.createdAtTimestamp, 17);
}

TEST(TournamentRecordsTests, PlayerTournamentInfoReadsRoundsGroupsAndTheWaitingMatch) {
    const auto info = ReadOk<UserTournamentsInfo>(
        R"({"ts":{"T-2":{"t":{"id":"T-2"},"rs":[],"m":null},)"
        R"("T-1":{"t":{"id":"T-1","n":"Cup","ef":10,"jt":0,"jf":100,"r":[{"id":"R-1"},{"id":"R-2"}],"cr":1,)"
        R"("bc":{"e":true,"pf":50,"ru":30,"ps":{"Bad":{"p":20,"min":0,"max":3}}}},)"
        R"("rs":[{"r":{"id":"R-1"},"g":{"id":"G-1","tg":["a"]},"m":3,"mm":5,"p":10},{"r":{"id":"R-2"},"m":0,"mm":5}],)"
        R"("m":{"id":"TM-1","s":0,"sa":"2025-03-01T10:00:00Z","ex":null,"mi":{"mid":"m-9","bm":{"id":"Bot_01"}}}}},)"
        R"("up":{"aid":"p-1"}})");
    ASSERT_EQ(info.tournaments.size(), 2u);
    // A map sorted by key would put "T-1" first. Keeping the document's order means that code
    // showing the tournaments one after another follows the order in which they were sent.
    EXPECT_EQ(info.tournaments.begin()->first, "T-2");  // the document's order
    const auto& entry = info.tournaments.at("T-1");
    // Nested records are held by pointer and may be null, so each is asserted before it is
    // followed; a null here would otherwise crash the whole test run.
    ASSERT_NE(entry.tournament, nullptr);
    EXPECT_EQ(entry.tournament->rounds.size(), 2u);
    ASSERT_NE(entry.tournament->botConfig, nullptr);
    EXPECT_EQ(entry.tournament->botConfig->BotProfiles.at("Bad").MaxPoints, 3);
    ASSERT_EQ(entry.rounds.size(), 2u);
    ASSERT_NE(entry.rounds[0].group, nullptr);
    EXPECT_EQ(entry.rounds[0].matchesCount, 3);
    EXPECT_EQ(entry.rounds[1].group, nullptr);  // no "g": the player has no group in that round
    ASSERT_NE(entry.currentMatch, nullptr);
    // 0 is a real status, InProgress, and must not be taken for "no match". That case is a null
    // currentMatch, as for T-2 below.
    EXPECT_EQ(entry.currentMatch->status, MatchStatus::InProgress);
    EXPECT_FALSE(entry.currentMatch->expiresAt.has_value());
    ASSERT_NE(entry.currentMatch->matchInfo, nullptr);
    EXPECT_EQ(entry.currentMatch->matchInfo->matchId, "m-9");
    EXPECT_EQ(info.tournaments.at("T-2").currentMatch, nullptr);
    ASSERT_NE(info.userProfile, nullptr);
    EXPECT_EQ(info.userProfile->azure_id, "p-1");

    // The same rule on a single round, read outside the larger document: without "g" the group
    // stays null.
    EXPECT_EQ(ReadOk<UserTournamentRoundInfo>(R"({"r":{"id":"R-3"}})").group, nullptr);
}

// The short keys change meaning with the type: "t" and "r" are lists of tournaments and rounds in
// the storage lists, but plain ids in the user's round record at the end. A key table cannot be
// copied from one type to another.
TEST(TournamentRecordsTests, ActiveTournamentsAndStorageListsUseTheirKeys) {
    EXPECT_EQ(ReadOk<Tournaments>(R"({"t":[{"id":"T-1"},{"id":"T-2"}]})").tournaments.size(), 2u);
    EXPECT_TRUE(Tournaments{}.tournaments.empty());
    // The list of groups sits under "b", and checked access fails the test if the key was not
    // read.
    EXPECT_EQ(ReadOk<TournamentRoundGroups>(R"({"b":[{"id":"G-1","ac":4}]})").groups.at(0).availableCapacity,
              4);
    EXPECT_EQ(ReadOk<TournamentMatches>(R"({"m":[{"id":"TM-1"}]})").matches.size(), 1u);
    EXPECT_EQ(ReadOk<TournamentRounds>(R"({"r":[{"id":"R-1","gc":64}]})").rounds.at(0).groupCapacity, 64);
    EXPECT_EQ(ReadOk<TournamentUserByRound>(R"({"r":"R-1","u":"p-1","t":"T-1","ca":5})").userId, "p-1");
}

}  // namespace
