// Arenas, leagues, career milestones, kick layouts, the player's arena and league progress.

#include <string>

#include "online/models/ArenaRecords.h"
#include "online/models/ProfileRecords.h"
#include "online/models/RequestRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;

// The wire keys are short, so each assertion ties one key to the member it must land in.
// Neighbouring keys hold different numbers so that a swap shows: "pfw" is 12 and "pfl" is 4, so
// reading the wrong one gives 12 where pointsForLoss expects 4.
TEST(ArenaRecordsTest, LeagueKeys) {
    const auto league = ReadOk<NewLeaguesDefinition>(R"({"lid":"League_2","tlid":"T","sbtlid":"S",
        "aid_l":["Arena_Park","Arena_City"],"o":2,"pto":30,"minp":0,"maxp":150,"pfw":12,"pfl":4,"gf":50,"gw":120,
        "crwdid":"Bundle_League_2_Completion","gkid":"GK_Regular","posid":"Positions","jwc":0.25})");
    EXPECT_EQ(league.subTitleLocaleId, "S");
    EXPECT_EQ(league.arenaIdsList.size(), 2u);
    EXPECT_EQ(league.pointsToUnlock, 30);
    EXPECT_EQ(league.maxPoints, 150);
    EXPECT_EQ(league.pointsForLoss, 4);
    EXPECT_EQ(league.goldFee, 50);
    EXPECT_EQ(league.completionRewardId, "Bundle_League_2_Completion");
    EXPECT_FLOAT_EQ(league.jumpingWallChance, 0.25f);
}

TEST(ArenaRecordsTest, CareerAndLayoutKeys) {
    const auto config =
        ReadOk<ArenasConfig>(R"({"adm_dict":{"Arena_Park":{"aid":"Arena_Park","n":"Park","gkid":"GK",
        "envid":"Env_Park"}},"cmd_dict":{"Career_3":{"cid":"Career_3","o":3,"minp":150,"maxp":0,"gp":"G","cp":"C",
        "fbid":"F","wbid":"W","rwd_l":[{"rid":"Career_3_Reward_200","p":200,"bid":"Bundle_Career_Epic_Bag"}]}}})");
    EXPECT_EQ(config.arenaDataModelsDict.at("Arena_Park").environmentId, "Env_Park");
    const CareerMilestoneDefinition& career = config.careerMilestonesDefinitionsDict.at("Career_3");
    // The top bound is 0 although "minp" is 150. The reader takes the pair as it stands and
    // doesn't demand a rising range, so code that uses the bounds has to cope with 0.
    EXPECT_EQ(career.maxPoints, 0);
    EXPECT_EQ(career.gearPoolId, "G");
    EXPECT_EQ(career.characterPoolId, "C");
    EXPECT_EQ(career.rewardsList.at(0).points, 200);
    EXPECT_EQ(career.gearPool, nullptr);  // linked by the configuration root only
    // The document has no key for the leagues. A missing dictionary reads as an empty one and
    // doesn't make the read fail.
    EXPECT_TRUE(config.newLeaguesDefinitionsDict.empty());

    const auto layouts =
        ReadOk<WallAndPositionsConfig>(R"({"wap_l":[{"id":"League_1","mind":20,"maxd":30,"minrww":1,
        "maxrww":3,"wln":"Wall_Small","cjwe":0.5},{"id":"League_1","mind":5}]})");
    // ASSERT ends the test here on a wrong size, because the lines below index the list without a
    // bounds check.
    ASSERT_EQ(layouts.wallAndPositionsList.size(), 2u);  // duplicates are kept in order; the first one counts
    EXPECT_EQ(layouts.wallAndPositionsList[0].maxRoundsWithWall, 3);
    EXPECT_FLOAT_EQ(layouts.wallAndPositionsList[0].chanceJumpingWallElements, 0.5f);
}

TEST(ArenaRecordsTest, ProfileKeys) {
    // These constants spell out wire keys for code that addresses a field by name, so they must
    // stay equal to the keys the record reads. The constant named for the career rating carries
    // "cp", which the document below reads into careerPoints.
    EXPECT_EQ(ArenaProfile::SkillRatingFieldName, "sr");
    EXPECT_EQ(ArenaProfile::CareerRatingFieldName, "cp");
    const auto arena =
        ReadOk<ArenaProfile>(R"({"sr":1200,"mr":1300,"cp":25,"mcp":99,"cr":["Career_1_Reward_10"]})");
    EXPECT_EQ(arena.skillRating, 1200);
    EXPECT_EQ(arena.careerPoints, 25);
    // The current value and its maximum have keys one letter apart. With 25 under "cp" and 99
    // under "mcp", a mix-up of the two can't pass.
    EXPECT_EQ(arena.maxCareerPoints, 99);
    EXPECT_EQ(arena.claimedRewards.at(0), "Career_1_Reward_10");

    // "lp_d" is the dictionary of saves, while "lp" inside a save is its points. The league id
    // appears twice, as the dictionary key and as "lid" in the save.
    const auto league = ReadOk<LeagueProfile>(R"({"l":"League_1","lp_d":{"League_1":{"lid":"League_1","lp":40,
        "mlp":100,"crwc":false}}})");
    const LeagueSave& save = league.leagueProgressDict.at("League_1");
    EXPECT_EQ(save.leaguePoints, 40);
    EXPECT_EQ(save.maxLeaguePoints, 100);
    EXPECT_FALSE(save.completionRewardClaimed);
    EXPECT_TRUE(LeagueProfile{}.leagueProgressDict.empty());
}

TEST(ArenaRecordsTest, CompletionRewardExchange) {
    ClaimLeagueCompletionRewardRequest request;
    request.leagueId = "League_2";
    // The comparison is of text, so it fixes the key order as well: "rqid" comes before the
    // request's own key, and is written even while it is empty.
    EXPECT_EQ(json::Write(request), R"({"rqid":"","lid":"League_2"})");

    // "cr" has two meanings on this path: the outer one is the rewards record, the inner one the
    // list within it. In an arena profile the same key holds the claimed reward ids.
    const auto result = ReadOk<ClaimLeagueCompletionRewardResult>(
        R"({"gp":{"ap":{"cp":30,"mcp":30}},"cr":{"cr":[{"bid":"Bundle_League_1_Completion"}]}})");
    ASSERT_NE(result.gameProfile, nullptr);
    EXPECT_EQ(result.gameProfile->arenaProfile.maxCareerPoints, 30);
    ASSERT_NE(result.currencyRewards, nullptr);
    // An answer without "gp" still parses and leaves a null pointer, so a caller has to test
    // gameProfile before using it.
    EXPECT_EQ(ReadOk<ClaimLeagueCompletionRewardResult>("{}").gameProfile, nullptr);
}

TEST(ArenaRecordsTest, OlderRecordsStillParse) {
    const auto definitions =
        ReadOk<LeagueDefinitions>(R"({"ld_dict":{"L":{"lid":"L","n":"Name","d":"Desc","o":1,
        "prom":3,"demo":2,"p":15,"rwm":{"lid":"L","r":[{"p":{"f":1,"t":3},"rid":"R"}]},"bp":10}}})");
    const LeagueDefinitionModel& model = definitions.definitions.at("L");
    EXPECT_EQ(model.promotePositions, 3u);
    EXPECT_EQ(model.pointsPerWin, 15);
    // The reward's position is a nested record behind a pointer. Here {"f":1,"t":3} gives a range
    // that ends at 3.
    EXPECT_EQ(model.rewardModel->rewards.at(0).position->to, 3);
    // A negative count must fail the read. Converted to unsigned, -1 would wrap round to a huge
    // number of promoted places.
    ReadFails<LeagueDefinitionModel>(R"({"prom":-1})");  // unsigned on the wire

    const auto arena = ReadOk<ArenaModel>(R"({"aid":"A","rs":[{"rid":"R","p":5,"bid":"B"}],"gpw":25})");
    EXPECT_EQ(arena.rewards.at(0).bundleId, "B");
    EXPECT_EQ(arena.goldPerWin, 25);

    EXPECT_EQ(Event::EnabledFieldName, "e");
    EXPECT_TRUE(ReadOk<Event>(R"({"id":"x","e":true})").enabled);
    // The key "e" depends on the record: in Event it is the enabled flag, in EventUser it is the
    // event id. The constants of the two classes therefore share a text but can't stand in for
    // each other.
    EXPECT_EQ(EventUser::EventIdFieldName, "e");
    EXPECT_EQ(EventUser::UserIdFieldName, "u");
    const auto user = ReadOk<EventUser>(R"({"id":"1","e":"ev","u":"player","ca":1741600000})");
    EXPECT_EQ(user.eventId, "ev");
    EXPECT_EQ(user.createdAt, 1741600000);
}

}  // namespace
