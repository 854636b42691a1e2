// The match records: the position key and its hash, required members of the match bodies, names on the wire,
// and the league and forfeit reports against their committed golden bodies.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/DateTime.h"
#include "engine/text/WallClock.h"
#include "online/json/JsonSchema.h"
#include "online/models/BagRecords.h"
#include "online/models/MatchRecords.h"
#include "online/models/ProfileRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;
using test_support::ReadRepoFile;
using test_support::WriteFails;
using test_support::Written;

// The two ends of the int32 range feed the rows where the hash has to wrap.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(MatchRecordsTests, PositionHashFollowsTheFormulaAndWrapsAt32Bits) {
    struct Case {
        std::int32_t distance, angle, wallCount;
        std::int32_t hash;
    };
    // The rows follow sign(Angle) * (256 * Distance + 8192 * WallCount - 3584 + Angle % 180),
    // wrapped to 32 bits. For {20, 30, 3} that is 5120 + 24576 - 3584 + 30 = 26142. With Angle -30
    // the remainder is -30 and the sum 26082, which the sign turns into -26082. Angle 0 has sign
    // 0, which cancels the rest. Signed overflow is undefined in C++, so the rows near the int32
    // limits need sums done in unsigned or wider arithmetic.
    const Case cases[] = {
        {20, 0, 3, 0},  // Angle 0 always hashes to 0
        {kMax, 0, kMax, 0},
        {20, 30, 3, 26142},
        {20, -30, 3, -26082},         // the sign of the angle flips the whole sum
        {25, 200, 0, 2836},           // 200 % 180 = 20
        {25, -200, 0, -2796},         // truncating remainder keeps the sign: -20
        {0, 180, 0, -3584},           // remainder 0, the offset alone
        {kMax, 1, 0, -3839},          // 256 * Distance wraps
        {0, -1, kMax, 11777},         // 8192 * WallCount wraps
        {8388608, 1, 0, 2147480065},  // the sum passes below the int32 minimum and wraps
        {8388622, -180, 0, kMin},     // -1 * int32 minimum wraps to itself
        {30, kMin, 2, -20352},
        {kMax, kMax, kMax, -11905},
    };
    for (const Case& c : cases) {
        const ShotPositionIdentifier key{c.distance, c.angle, c.wallCount};
        EXPECT_EQ(key.GetHashCode(), c.hash) << c.distance << " " << c.angle << " " << c.wallCount;
    }
}

TEST(MatchRecordsTests, PositionKeysCompareAllThreeMembersAndKeyHashMaps) {
    // The braces hold distance, angle and wall count in that order; each unequal key below changes
    // one of the three.
    const ShotPositionIdentifier a{20, 15, 3};
    EXPECT_EQ(a, (ShotPositionIdentifier{20, 15, 3}));
    EXPECT_NE(a, (ShotPositionIdentifier{20, 15, 4}));  // only the wall differs
    EXPECT_NE(a, (ShotPositionIdentifier{21, 15, 3}));
    EXPECT_NE(a, (ShotPositionIdentifier{20, -15, 3}));

    // Keys with Angle 0 all share one hash and must still stay apart.
    std::unordered_map<ShotPositionIdentifier, int> entries;
    entries[{18, 0, 2}] = 1;
    entries[{25, 0, 4}] = 2;
    EXPECT_EQ(entries.size(), 2u);
    // operator[] inserts a fresh 0 for a key it cannot find, so reading 2 shows that the stored
    // entry was hit among keys of equal hash.
    EXPECT_EQ((entries[{25, 0, 4}]), 2);
}

TEST(MatchRecordsTests, OnlyTheTwoGoalResultsAreGoals) {
    struct Case {
        ShotResult result;
        bool goal;
    };
    // Shots that came close, such as OffThePost, and a TimeOut count as no goal, just like a plain
    // Miss.
    const Case cases[] = {
        {ShotResult::AmazingGoal, true},
        {ShotResult::Goal, true},
        {ShotResult::Miss, false},
        {ShotResult::WallHit, false},
        {ShotResult::OffTheCrossbar, false},
        {ShotResult::GoalkeeperCatched, false},
        {ShotResult::GoalkeeperDeflected, false},
        {ShotResult::OffThePost, false},
        {ShotResult::TimeOut, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShotResultExtensions::IsGoal(c.result), c.goal) << static_cast<int>(c.result);
}

TEST(MatchRecordsTests, GameModeTravelsByNameAndOtherEnumerationsAsNumbers) {
    FindMatchRequest request;
    request.requestId = "s-1";
    request.gameModeType = GameModeType::FreeKicks;
    request.leagueId = "League_1";
    EXPECT_EQ(json::Write(request), R"({"rqid":"s-1","gmt":"FreeKicks","lg":"League_1"})");

    // Members left untouched are written with their defaults, here "iwr" and "sp". OffThePost goes
    // out as 9, so renumbering the enumeration would change the body without a compile error.
    TurnStatistic turn;
    turn.roundId = 2;
    turn.shotResult = ShotResult::OffThePost;
    EXPECT_EQ(json::Write(turn), R"({"rid":2,"sr":9,"iwr":false,"sp":0})");

    // Names read without regard to case, and plain numbers are accepted too.
    EXPECT_EQ(ReadOk<FindMatchRequest>(R"({"gmt":"introMATCH"})").gameModeType, GameModeType::IntroMatch);
    // No "lg" is given and the read still succeeds, so the league may be absent when reading,
    // while the mode may not.
    EXPECT_EQ(ReadOk<FindMatchRequest>(R"({"gmt":110})").gameModeType, GameModeType::Minigame_Power);
    // An unknown mode name fails the read; it does not fall back to a default mode.
    ReadFails<FindMatchRequest>(R"({"gmt":"Penalties"})");
}

TEST(MatchRecordsTests, RequiredMembersOfTheMatchBodiesFailWhenMissing) {
    // Both texts carry "lg", which leaves the absent or null "gmt" as the cause of the failure.
    const char* findMatch[] = {R"({"lg":"League_1"})", R"({"gmt":null,"lg":"League_1"})"};
    for (const char* text : findMatch) ReadFails<FindMatchRequest>(text);

    // A small body that reads; each broken text below differs from it in a single key.
    const std::string matchData = R"({"sc":5,"gmt":"FreeKicks","pr":[],"lpad":null})";
    // Read on its own first, so that a failure further down comes from the changed key and not
    // from the base text.
    ReadOk<MatchData>(matchData);
    const char* brokenMatchData[] = {
        R"({"gmt":"FreeKicks","pr":[],"lpad":null})",           // no "sc"
        R"({"sc":5,"pr":[],"lpad":null})",                      // no "gmt"
        R"({"sc":5,"gmt":"FreeKicks","lpad":null})",            // no "pr"
        R"({"sc":5,"gmt":"FreeKicks","pr":null,"lpad":null})",  // "pr" null
        R"({"sc":5,"gmt":"FreeKicks","pr":[]})",                // "lpad" must be present, even as null
    };
    for (const char* text : brokenMatchData) ReadFails<MatchData>(text);

    // Wraps the valid report from above, so the broken variants fail on the keys of the outer
    // body. "rqid" and "lg" are absent here and are not needed for reading.
    const std::string finished = R"({"mid":"m-1","w":true,"mtd":)" + matchData + "}";
    ReadOk<LeagueMatchFinishedRequest>(finished);
    // For "mid" and "mtd" both the absent and the null form are refused; for "w" the absent form
    // is tried.
    const std::string brokenFinished[] = {
        R"({"w":true,"mtd":)" + matchData + "}",    R"({"mid":null,"w":true,"mtd":)" + matchData + "}",
        R"({"mid":"m-1","mtd":)" + matchData + "}", R"({"mid":"m-1","w":true})",
        R"({"mid":"m-1","w":true,"mtd":null})",
    };
    for (const std::string& text : brokenFinished) ReadFails<LeagueMatchFinishedRequest>(text);
    // The forfeit body follows the same rule: "w" and "mtd" are present, and the missing "mid"
    // fails it.
    ReadFails<ForfeitMatchRequest>(R"({"w":false,"mtd":)" + matchData + "}");
}

MatchData MinimalReport() {
    MatchData data;
    data.strikeCount = 5;
    data.gameModeType = GameModeType::FreeKicks;
    // The list has a null state besides the empty one. An empty list is enough for writing, while
    // the null one makes the write fail, so it has to be set even when there are no results.
    data.playerResults = std::vector<PlayerResult>{};
    return data;
}

TEST(MatchRecordsTests, WritingWithANullRequiredMemberFails) {
    MatchData noResults = MinimalReport();
    noResults.playerResults.reset();
    EXPECT_NE(WriteFails(noResults).find("pr"), std::string::npos);

    LeagueMatchFinishedRequest noMatchId;
    // The metadata is complete, so the match id is the one required member still null and the
    // error has to name "mid".
    noMatchId.metadata = std::make_shared<MatchData>(MinimalReport());
    EXPECT_NE(WriteFails(noMatchId).find("mid"), std::string::npos);

    LeagueMatchFinishedRequest noMetadata;
    noMetadata.matchId = "m-1";
    EXPECT_NE(WriteFails(noMetadata).find("mtd"), std::string::npos);

    // A null required member deep inside the report fails the whole request.
    ForfeitMatchRequest nested;
    nested.matchId = "m-1";
    // Both outer members are set, so the failure can come only from inside the report. The error
    // then gives the path from the outer body down, "mtd.pr", and not just the last key.
    nested.metadata = std::make_shared<MatchData>(MinimalReport());
    nested.metadata->playerResults.reset();
    EXPECT_NE(WriteFails(nested).find("mtd.pr"), std::string::npos);

    // The aim history may be null; it is still written, as null.
    const nlohmann::json written = Written(MinimalReport());
    // The key itself has to be there, because reading a MatchData without "lpad" fails; a writer
    // that dropped null members would produce a body that cannot be read back.
    ASSERT_TRUE(written.contains("lpad"));
    EXPECT_TRUE(written["lpad"].is_null());
}

TEST(MatchRecordsTests, TurnListsKeepTheirOrderAndAnEmptyOpponentListIsNotNull) {
    MatchStatistics statistics;
    // Round ids 1 to 3 expose a reversed list, which the results alone would not: a Miss between
    // two goals looks the same from both ends.
    for (int round = 1; round <= 3; ++round) {
        TurnStatistic turn;
        turn.roundId = round;
        turn.shotResult = round == 2 ? ShotResult::Miss : ShotResult::Goal;
        statistics.playerTurns.push_back(turn);
    }
    const nlohmann::json written = Written(statistics);
    ASSERT_EQ(written["pt_l"].size(), 3u);
    EXPECT_EQ(written["pt_l"][0]["rid"], 1);
    // 3 is the number of ShotResult::Miss, the result given to round 2.
    EXPECT_EQ(written["pt_l"][1]["sr"], 3);
    EXPECT_EQ(written["pt_l"][2]["rid"], 3);
    // empty() is also true for a null JSON value, so this array check is what separates an empty
    // list from null.
    EXPECT_TRUE(written["ot_l"].is_array());
    EXPECT_TRUE(written["ot_l"].empty());
}

TEST(MatchRecordsTests, PlaystyleListsStartEmptyAndReadOnce) {
    const CharacterPlaystyleProfile fresh;
    EXPECT_TRUE(fresh.playstyleShotEntries.empty());
    // Both constants are read through the type and not through a record, so a document cannot
    // change them.
    EXPECT_EQ(CharacterPlaystyleProfile::averageNormalizedFactor, 10000);
    EXPECT_EQ(CharacterPlaystyleProfile::matchesForGkAverage, 10);

    const auto profile = ReadOk<CharacterPlaystyleProfile>(
        R"({"aid":"p-9","cnt":12,"agm_min":2500,"agm_n_max":9000,"nsl":[)"
        R"({"id":{"dist":20,"ang":-12,"wc":3},"aggd":{"ss":1.5,"scf":0.25,"aggc":4,"anch":[{"r":1,"c":2,"w":0.75}]}},)"
        R"({"id":{"dist":25,"ang":0,"wc":4},"aggd":null}]})");
    // Exactly the two entries of the document: the list starts empty and reading adds nothing
    // else. The assert also guards the indexing below.
    ASSERT_EQ(profile.playstyleShotEntries.size(), 2u);
    EXPECT_EQ(profile.playstyleShotEntries[0].positionIdentifier, (ShotPositionIdentifier{20, -12, 3}));
    ASSERT_NE(profile.playstyleShotEntries[0].aggregatedData, nullptr);
    EXPECT_EQ(profile.playstyleShotEntries[0].aggregatedData->aggragatedCount, 4);
    EXPECT_FLOAT_EQ(profile.playstyleShotEntries[0].aggregatedData->anchors[0].weight, 0.75f);
    // A null "aggd" keeps the entry and its position but leaves the data pointer null, so users
    // have to test it before reading anchors.
    EXPECT_EQ(profile.playstyleShotEntries[1].aggregatedData, nullptr);
    // The two keys look alike but fill different members, the "_n_" one going to the member with
    // "New" in its name. Unequal numbers make a mix-up visible.
    EXPECT_EQ(profile.ponderatedAverageGoalkeeperMinigameMinValue, 2500);
    EXPECT_EQ(profile.ponderatedAverageNewGoalkeeperMinigameMaxValue, 9000);
}

TEST(MatchRecordsTests, FindMatchReplyCarriesABotOrAHumanOpponent) {
    // In a bot reply the opponent sits in "bm", and the members that describe a human opponent are
    // null.
    const auto bot = ReadOk<FindMatchResponse>(
        R"({"mid":"m-7","gm":"FreeKicks","lg":"League_1","pid":null,"pp":null,"c":null,"g":null,)"
        R"("bm":{"id":"Bot_07","cid":"Fox_Hybrid","n":"Rival","r":1200,"s":{"p":10,"a":12,"c":8},"t":{"a":[]}},)"
        R"("osr":1200,"cpp":{"aid":"p-3","nsl":[]},"gp":null})");
    EXPECT_EQ(bot.matchId, "m-7");
    ASSERT_NE(bot.botModel, nullptr);
    EXPECT_EQ(bot.botModel->characterId, "Fox_Hybrid");
    EXPECT_EQ(bot.character, nullptr);
    // A null "g" becomes an empty list, whereas null objects such as "c" become null pointers.
    // Gear can therefore be looped over without a null test.
    EXPECT_TRUE(bot.gear.empty());
    EXPECT_EQ(bot.gameProfile, nullptr);

    // For a human opponent "bm", "gm" and "lg" are left out altogether, and the reply still reads,
    // so none of them is required.
    const auto human = ReadOk<FindMatchResponse>(
        R"({"mid":"m-8","pid":"p-5","pp":{"n":"Opponent","ad":{"a":[{"r":2,"c":3,"w":1.0}]}},)"
        R"("c":{"id":"Male_Human","l":4},"g":[{"id":"Ball_Comet","l":2},{"id":"Item_Gear_Shoe_Starter","l":1}],)"
        R"("gp":{"nu":true}})");
    ASSERT_NE(human.playerProfile, nullptr);
    EXPECT_EQ(human.playerProfile->name, "Opponent");
    ASSERT_NE(human.playerProfile->accuracyData, nullptr);
    EXPECT_EQ(human.playerProfile->accuracyData->anchors.size(), 1u);
    ASSERT_NE(human.character, nullptr);
    EXPECT_EQ(human.character->level, 4);
    ASSERT_EQ(human.gear.size(), 2u);
    EXPECT_EQ(human.gear[0].gearId, "Ball_Comet");
    ASSERT_NE(human.gameProfile, nullptr);
    EXPECT_TRUE(human.gameProfile->isNewUser);
}

TEST(MatchRecordsTests, MatchFinishedReplyReadsItsParts) {
    const auto reply = ReadOk<LeagueMatchFinishedResponse>(
        R"({"gp":{"ap":{"cp":30,"mcp":30}},"up":{"id":"p-1","upd":{"Client_Version":{"v":"0.9.0"}}},)"
        R"("mr":{"cp":5,"wc":[{"id":"Currency_Gold","v":60},{"id":"Currency_Gems","v":2}],"lp":0,"rc":0},)"
        R"("bbm":{"id":"Bundle_Career_Common_Bag"},"ler":null})");
    ASSERT_NE(reply.gameProfile, nullptr);
    EXPECT_EQ(reply.gameProfile->arenaProfile.maxCareerPoints, 30);
    ASSERT_NE(reply.userProperties, nullptr);
    // The user properties are looked up by key, level after level, so their inner keys need no
    // matching members in a record.
    EXPECT_EQ((*reply.userProperties)["upd"]["Client_Version"]["v"], "0.9.0");
    ASSERT_NE(reply.matchResult, nullptr);
    // The length is asserted first because the next line indexes the second currency.
    ASSERT_EQ(reply.matchResult->winCurrencies.size(), 2u);
    EXPECT_EQ(reply.matchResult->winCurrencies[1].id, "Currency_Gems");
    ASSERT_NE(reply.bagBundleModel, nullptr);
    EXPECT_EQ(reply.leaderboardEntries, nullptr);

    // An empty object is a valid reply, so code that handles one has to check these pointers
    // before use.
    const auto bare = ReadOk<LeagueMatchFinishedResponse>("{}");
    EXPECT_EQ(bare.gameProfile, nullptr);
    EXPECT_EQ(bare.userProperties, nullptr);
    EXPECT_EQ(bare.matchResult, nullptr);
}

// Holds the time at noon UTC and the local offset at two hours, so that expiry results do not
// depend on the clock or time zone of the machine. The test advances the time through clock_, the
// same object that was handed to the global clock.
class QuickMatchExpiryTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock_ = std::make_shared<engine::ManualWallClock>(
            engine::DateTime(2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc));
        engine::WallClock::Set(clock_);
        // An expiry written with an offset is read as local time, so comparing it with a UTC time
        // depends on this setting.
        engine::DateTime::SetLocalOffsetForTesting(engine::TimeSpan::FromHours(2));
    }
    void TearDown() override {
        // The clock and the offset are global. Left in place, they would give later tests in the
        // same program this fixture's time and zone.
        engine::DateTime::ResetLocalOffsetForTesting();
        engine::WallClock::Set(nullptr);
    }
    std::shared_ptr<engine::ManualWallClock> clock_;
};

TEST_F(QuickMatchExpiryTest, ExpiresOnlyWithAnExpiryTimeInThePast) {
    QuickMatch match;
    // The start lies five years before the fixed time, so a rule based on the age of the match
    // would report it as expired.
    match.startedAt = engine::DateTime(2020, 1, 1, engine::DateTimeKind::Utc);
    EXPECT_FALSE(match.IsExpired());  // no expiry time, long after the start

    struct Case {
        const char* expiresAt;
        bool expired;
    };
    // The comparison is strict and works on instants. For 13:30+02:00 the clock digits are later
    // than 12:00, but the instant is 11:30 UTC, so the match has expired; a comparison that
    // ignored the offset would get this row wrong.
    const Case cases[] = {
        {"2025-03-10T11:59:59Z", true},
        {"2025-03-10T12:00:00Z", false},  // not earlier than now
        {"2025-03-10T12:00:01Z", false},
        {"2025-03-10T13:30:00+02:00", true},   // 11:30 UTC, read as local time
        {"2025-03-10T14:30:00+02:00", false},  // 12:30 UTC
    };
    for (const Case& c : cases) {
        // The time goes in as JSON text, so parsing the "Z" and "+02:00" suffixes is checked along
        // with the comparison.
        const auto read = ReadOk<QuickMatch>(std::string(R"({"p2":"p-2","ex":")") + c.expiresAt + R"("})");
        EXPECT_EQ(read.IsExpired(), c.expired) << c.expiresAt;
    }
    // Moves the time to 13:00. The expiry of 12:00:01, which still lay ahead in the table, is now
    // in the past.
    clock_->Advance(engine::TimeSpan::FromHours(1));
    EXPECT_TRUE(ReadOk<QuickMatch>(R"({"ex":"2025-03-10T12:00:01Z"})").IsExpired());
}

TEST(MatchRecordsTests, AQuickMatchWithoutASecondPlayerIsABotMatch) {
    // An absent, a null and an empty second player id are treated alike; any of them makes a bot
    // match.
    EXPECT_TRUE(ReadOk<QuickMatch>(R"({"p1":"p-1"})").IsBot());
    EXPECT_TRUE(ReadOk<QuickMatch>(R"({"p1":"p-1","p2":null})").IsBot());
    EXPECT_TRUE(ReadOk<QuickMatch>(R"({"p1":"p-1","p2":""})").IsBot());
    EXPECT_FALSE(ReadOk<QuickMatch>(R"({"p1":"p-1","p2":"p-2"})").IsBot());
}

// The report of a won league match, as the leaderboard manager sends it.
LeagueMatchFinishedRequest LeagueReport() {
    // The golden test compares text, so changing a value here calls for the same change in
    // league_match_finished.json.
    LeagueMatchFinishedRequest request;
    request.requestId = "fixture-session-0042-7";
    request.matchId = "match-fixture-0001";
    request.leagueId = "League_1";
    request.win = true;

    auto data = std::make_shared<MatchData>();
    data->strikeCount = 5;
    data->gameModeType = GameModeType::FreeKicks;
    PlayerResult local;
    local.playerId = "fixture-player-0001";
    // These flags agree with localResults further down: the two false ones are WallHit and
    // GoalkeeperCatched. The bot's flags pair with botResults in the same way.
    local.strikeResults = std::vector<bool>{true, false, true, true, false};
    PlayerResult bot;
    bot.playerId = "Bot_07";
    bot.strikeResults = std::vector<bool>{false, true, false, true, false};
    data->playerResults = std::vector<PlayerResult>{local, bot};
    data->localPlayerAcuracyData = std::make_shared<AccuracyData>();
    // These weights, like the swipe speeds below, are fractions a float holds exactly, such as 0.5
    // and 0.875, so no rounding digits appear in the written text.
    data->localPlayerAcuracyData->anchors = {{1, 2, 0.5f}, {2, 4, 0.25f}};

    // Each position is distance, angle and wall count. Negative, zero and positive angles all
    // occur, so a lost sign would change the body.
    const ShotPositionIdentifier positions[] = {
        {18, -12, 3}, {22, 8, 4}, {25, 0, 5}, {20, 15, 3}, {30, -20, 5}};
    const float speeds[] = {1.25f, 0.875f, 1.5f, 1.0f, 0.75f};
    // For i from 0 to 4 the curve factor alternates 0.5 and 0, Row runs 0, 1, 2, 0, 1 and Column 1
    // to 5. Neighbouring shots therefore differ, and a changed order shows in the text.
    for (int i = 0; i < 5; ++i) {
        ShotClientData shot;
        shot.positionIdentifier = positions[i];
        shot.swipeSpeed = speeds[i];
        shot.swipeCurvetureFactor = i % 2 == 0 ? 0.5f : 0.0f;
        shot.Row = i % 3;
        shot.Column = i + 1;
        data->shotsHistory.push_back(shot);
    }
    data->playTimeSeconds = 312;

    auto statistics = std::make_shared<MatchStatistics>();
    statistics->playerCharacterId = "Male_Human";
    statistics->opponentCharacterId = "Fox_Hybrid";
    statistics->arenaId = "N/A";
    statistics->goalkeeperId = "N/A";
    const ShotResult localResults[] = {ShotResult::Goal, ShotResult::WallHit, ShotResult::AmazingGoal,
                                       ShotResult::Goal, ShotResult::GoalkeeperCatched};
    const ShotResult botResults[] = {ShotResult::Miss, ShotResult::Goal, ShotResult::GoalkeeperDeflected,
                                     ShotResult::Goal, ShotResult::OffTheCrossbar};
    // Rounds are numbered from 1. The last number rises from 88 to 92 for the player and falls
    // from 92 to 88 for the opponent, and the opponent's third turn alone has a false flag, so
    // swapped lists would not match the golden body.
    for (int i = 0; i < 5; ++i) {
        statistics->playerTurns.push_back({i + 1, localResults[i], true, 88 + i});
        statistics->opponentTurns.push_back({i + 1, botResults[i], i != 2, 92 - i});
    }
    data->matchStatistics = statistics;
    data->gkSaveMinValue = 2500;
    data->gkSaveMaxValue = 7500;
    request.metadata = data;
    return request;
}

// A league forfeit: three strikes, no aim history, player ids only.
ForfeitMatchRequest ForfeitReport() {
    ForfeitMatchRequest request;
    request.requestId = "fixture-session-0042-8";
    request.matchId = "match-fixture-0002";
    request.leagueId = "League_1";
    request.win = false;
    // strikeResults, the aim history and the match statistics are left unset on purpose. The
    // result list itself must still be filled in, since writing a null "pr" fails.
    auto data = std::make_shared<MatchData>();
    data->strikeCount = 3;
    data->gameModeType = GameModeType::FreeKicks;
    PlayerResult local;
    local.playerId = "fixture-player-0001";
    PlayerResult bot;
    bot.playerId = "Bot_07";
    data->playerResults = std::vector<PlayerResult>{local, bot};
    request.metadata = data;
    return request;
}

std::string Golden(const std::string& name) {
    // The line ends after the body are dropped because the text from json::Write is compared with
    // it exactly. Both \n and \r go, so a file with Windows line ends works, and the empty() test
    // keeps back() off an empty string. Line breaks inside the body stay and would break the
    // match.
    std::string text = ReadRepoFile("tests/online/models/golden/" + name);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

TEST(MatchRecordsTests, LeagueMatchReportMatchesItsGoldenBody) {
    // Text is compared, not parsed JSON, so the order of keys and the format of numbers count as
    // well.
    const std::string written = json::Write(LeagueReport());
    EXPECT_EQ(written, Golden("league_match_finished.json"));

    // And it reads back to the same body.
    EXPECT_EQ(json::Write(ReadOk<LeagueMatchFinishedRequest>(written)), written);
}

TEST(MatchRecordsTests, ForfeitReportMatchesItsGoldenBody) {
    const std::string written = json::Write(ForfeitReport());
    EXPECT_EQ(written, Golden("forfeit_match.json"));

    // Parsed again to spell out which nulls matter; a failure here names the key, where the golden
    // comparison just shows two long texts.
    const nlohmann::json document = nlohmann::json::parse(written);
    EXPECT_TRUE(document["mtd"]["lpad"].is_null());
    // Inside a player result "sr" is the list of strikes; inside a turn the same key is the number
    // of the shot result.
    EXPECT_TRUE(document["mtd"]["pr"][0]["sr"].is_null());
    EXPECT_TRUE(document["mtd"]["pr"][1]["sr"].is_null());
    // The nulls have to survive reading: a strike list that came back empty would be written as []
    // and differ from the first text.
    EXPECT_EQ(json::Write(ReadOk<ForfeitMatchRequest>(written)), written);
}

}  // namespace
