// Leaderboard and division records: reward bands, the division character table, defaults and keys.

#include <string>
#include <vector>

#include "online/json/JsonSchema.h"
#include "online/models/LeaderboardRecords.h"
#include "online/models/ProfileRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadOk;
using test_support::WriteFails;
using test_support::Written;

TEST(LeaderboardRecordsTests, RewardBundleIsTheFirstBandHoldingThePlace) {
    DivisionLeaderboardModel division;
    // The first band that contains the place answers, and both ends of a band belong to it. Place
    // 3 lies in 1..3 and in 1..50, so the earlier entry wins; place 4 misses the first band and
    // falls to the second. With the wide band first, "Bundle_Top" could not be reached.
    division.rewards = {{1, 3, "Bundle_Top"}, {1, 50, "Bundle_Rest"}, {51, 100, "Bundle_Tail"}};
    struct Case {
        int position;
        const char* bundle;
    };
    const Case cases[] = {
        {1, "Bundle_Top"},
        {3, "Bundle_Top"},  // overlapping bands: list order wins
        {4, "Bundle_Rest"},
        {50, "Bundle_Rest"},
        {51, "Bundle_Tail"},
        {100, "Bundle_Tail"},
        {101, ""},
        {0, ""},
        {-1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(division.GetRewardBundleId(c.position), c.bundle) << c.position;

    // A division without bands also answers with the empty string, so callers see the same "no
    // reward" value for an empty list and for a place outside the bands.
    EXPECT_EQ(DivisionLeaderboardModel{}.GetRewardBundleId(1), "");
}

TEST(LeaderboardRecordsTests, DivisionCharacterTableTranslatesBothWays) {
    // Stops the test when the table changes size, because the round trip below counts to a literal
    // 14.
    ASSERT_EQ(DivisionLeaderboardEntry::characterIds.size(), 14u);
    struct Case {
        int index;
        const char* id;
    };
    // Indices outside 0..13 fall back to "Male_Human", the entry at 0. 14 is one past the end and
    // -1 one before the start.
    const Case cases[] = {
        {0, "Male_Human"},  {2, "Fox_Hybrid"},  {9, "Blocky_Bob"},    {13, "Salma_Human"},
        {14, "Male_Human"}, {-1, "Male_Human"}, {1000, "Male_Human"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DivisionLeaderboardEntry::GetCharacterStringForIndex(c.index), c.id) << c.index;

    // The round trip holds while the names are distinct: a name stored twice would give one number
    // for both places, and one of the two indices would fail.
    for (int i = 0; i < 14; ++i) {
        const std::string id = DivisionLeaderboardEntry::GetCharacterStringForIndex(i);
        EXPECT_EQ(DivisionLeaderboardEntry::GetIdForCharacterString(id), i) << id;
    }
    // 0 is the answer for an unknown name and also the number of "Male_Human", so the result alone
    // cannot tell a caller which of the two it was.
    EXPECT_EQ(DivisionLeaderboardEntry::GetIdForCharacterString("Unknown_Hero"), 0);
    EXPECT_EQ(DivisionLeaderboardEntry::GetIdForCharacterString("male_human"), 0);  // exact match only
    // Pins one name to its number, since two swapped entries would still pass the round trip.
    EXPECT_EQ(DivisionLeaderboardEntry::GetIdForCharacterString("Mrchicken_Hybrid"), 10);
}

TEST(LeaderboardRecordsTests, NewRecordsHoldTheirDefaults) {
    const DivisionLeaderboardModel division;
    EXPECT_EQ(division.promotionCount, 20);
    EXPECT_EQ(division.demotionCount, 20);
    EXPECT_EQ(division.name, "");
    EXPECT_TRUE(division.rewards.empty());

    const LeaderboardProfile profile;
    EXPECT_EQ(profile.globalCurrentScore, -1);
    EXPECT_EQ(profile.divisionNameCache, "");
    EXPECT_EQ(profile.globalNameCache, "");

    // Keys absent from the document leave the defaults.
    const auto read = ReadOk<DivisionLeaderboardModel>(R"({"id":"Division_1","d":1})");
    EXPECT_EQ(read.promotionCount, 20);
    EXPECT_EQ(read.demotionCount, 20);
    // -1 stays when "gcs" is absent, which keeps a profile without a global score apart from one
    // that scored 0.
    EXPECT_EQ(ReadOk<LeaderboardProfile>(R"({"did":2})").globalCurrentScore, -1);
}

TEST(LeaderboardRecordsTests, ProfileMembersTravelUnderTheirShortKeys) {
    // "divisionCharacter" is a decoy with a different value from "cc", so a reader that matched
    // member names would show up as a 5.
    const auto profile = ReadOk<LeaderboardProfile>(
        R"({"did":2,"dcs":140,"dlid":"L-2","dpid":1,"dplid":"L-1","dlsd":1740355200,"dn":"Silver","cc":7,)"
        R"("drp":true,"dut":11,"gn":"Me","gcs":2400,"gc":3,"lu":99,"divisionCharacter":5})");
    EXPECT_EQ(profile.divisionCharacter, 7);  // "cc", never the member's own name
    EXPECT_EQ(profile.divisionPreviousId, 1);
    EXPECT_EQ(profile.divisionLeaderboardStartDate, 1740355200);
    EXPECT_EQ(profile.globalCurrentScore, 2400);
    const nlohmann::json written = Written(profile);
    EXPECT_EQ(written["cc"], 7);
    EXPECT_FALSE(written.contains("divisionCharacter"));
    // The input has 14 short keys plus the decoy, and the decoy is not written back.
    EXPECT_EQ(written.size(), 14u);

    // A null string reads as empty here; it does not fail the document.
    const auto group = ReadOk<GroupProfile>(R"({"g":"G-7","pg":null})");
    EXPECT_EQ(group.groupId, "G-7");
    EXPECT_EQ(group.previousGroupId, "");
}

TEST(LeaderboardRecordsTests, ConfigurationDivisionsAreKeyedByNumberInDocumentOrder) {
    // "3" stands before "1" on purpose: a map sorted by number would put 1 first, and both begin()
    // and the written text below would change.
    const auto config = ReadOk<LeaderboardConfig>(
        R"({"dlm":{"3":{"id":"Division_3","d":3,"n":"Gold","pc":0},"1":{"id":"Division_1","d":1,"r":[)"
        R"({"lsp":1,"lep":10,"lrb":"Bundle_Division_Top"}]}}})");
    ASSERT_EQ(config.divisionLeaderboardModels.size(), 2u);
    EXPECT_EQ(config.divisionLeaderboardModels.begin()->first, 3);
    // An explicit 0 is kept and not taken for a missing "pc", which would give 20.
    EXPECT_EQ(config.divisionLeaderboardModels.at(3).promotionCount, 0);
    EXPECT_EQ(config.divisionLeaderboardModels.at(1).GetRewardBundleId(10), "Bundle_Division_Top");
    // Members the input left out are written with their defaults: division 3 gains "dc" and an
    // empty "r", division 1 gains "n", "pc" and "dc".
    EXPECT_EQ(
        json::Write(config),
        R"({"dlm":{"3":{"id":"Division_3","d":3,"n":"Gold","pc":0,"dc":20,"r":[]},)"
        R"("1":{"id":"Division_1","d":1,"n":"","pc":20,"dc":20,"r":[{"lsp":1,"lep":10,"lrb":"Bundle_Division_Top"}]}}})");
}

TEST(LeaderboardRecordsTests, ResultRecordsReadTheirRows) {
    const auto division = ReadOk<::Leaderboards::DivisionLeaderboardResult>(
        R"({"up":{"aid":"p-1","ch":"b"},"dl":[{"_id":"p-2","n":"Ann","s":300,"c":2},{"_id":"p-1","n":"Me","s":140,"c":0}]})");
    ASSERT_NE(division.userProfile, nullptr);
    EXPECT_EQ(division.userProfile->cohort, "b");
    ASSERT_EQ(division.divisionLeaderboard.size(), 2u);
    EXPECT_EQ(division.divisionLeaderboard[0]._id, "p-2");
    EXPECT_EQ(division.divisionLeaderboard[1].score, 140);

    // The score is above 2147483647, the largest int32, so a 32-bit member could not hold it.
    const auto global = ReadOk<::Leaderboards::GlobalLeaderboardResult>(
        R"({"tr":[{"_id":"p-9","n":"Top","c":4,"s":99000000000,"r":1,"lu":5}],"am":[]})");
    ASSERT_EQ(global.topRanks.size(), 1u);
    EXPECT_EQ(global.topRanks[0].score, 99000000000);  // a 64-bit score
    EXPECT_TRUE(global.aroundMe.empty());

    const auto simple = ReadOk<LeaderboardSimpleResult>(R"({"le":[{"n":"A","s":9},{"n":"B","s":4}],"me":1})");
    EXPECT_EQ(simple.entries.at(1).name, "B");
    EXPECT_EQ(simple.playerEntryIndex, 1);

    const auto league = ReadOk<LeaderboardEntriesResult>(
        R"({"le":[{"id":"e-1","l":"L-1","p":"p-1","n":"Me","s":5,"ca":1,"ua":null,"r":2,"b":false}],"lm":{"id":"L-1","eis":3600}})");
    ASSERT_NE(league.leaderboardModel, nullptr);
    // "eis" is given and the end date is not, so one optional is filled and the other stays empty.
    // A null such as "ua" reads as empty too.
    EXPECT_EQ(league.leaderboardModel->endsInSeconds, std::optional<std::int64_t>(3600));
    EXPECT_FALSE(league.leaderboardModel->endDate.has_value());
    EXPECT_FALSE(league.entries.at(0).updatedAt.has_value());
    EXPECT_FALSE(Written(*league.leaderboardModel).contains("endDate"));
}

TEST(LeaderboardRecordsTests, StorageRequestsWithRequiredMembersFailWhenNull) {
    // A new request holds a null leaderboard id, and writing fails until it is set. The empty
    // "rqid" and "id" in the body below are accepted, so null and empty text are different cases.
    ResetLeaderboardRequest reset;
    EXPECT_NE(WriteFails(reset).find("l"), std::string::npos);
    reset.leaderboardId = "L-1";
    reset.expiration = engine::DateTime(2025, 3, 1, engine::DateTimeKind::Utc);
    EXPECT_EQ(json::Write(reset), R"({"rqid":"","id":"","l":"L-1","e":"2025-03-01T00:00:00Z"})");
    EXPECT_NE(WriteFails(ResolveLeaguesForLeaderboardRequest{}).find("l"), std::string::npos);

    test_support::ReadFails<GlobalLeaderboardSetPlayerRequest>(R"({"rqid":"s-1"})");
    test_support::ReadFails<IncPlayerLeaderboardScoreRequest>(R"({"s":null})");
    // A missing score is accepted here and reads as 0, unlike in the increment request above,
    // where a null "s" fails.
    EXPECT_EQ(ReadOk<DecPlayerLeaderboardScoreRequest>("{}").scoreToDec, 0);
    ::Leaderboards::LeaderboardPointsRequest points;
    points.points = 12;
    EXPECT_EQ(json::Write(points), R"({"rqid":"","lp":12})");
}

}  // namespace
