// The profile root: defaults, keys shared between records, the statistics helper, and the fixture profile,
// which must round-trip and agree with the fixture configuration.

#include <set>
#include <string>
#include <vector>

#include "online/json/JsonSchema.h"
#include "online/models/ProfileRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;
using test_support::ReadRepoFile;
using test_support::Written;

// Days played starts at 1, not 0, and that 1 must also reach the written JSON. The nested parts of
// a game profile are written as objects even when nothing was set, while gameProfile in a new user
// profile starts as null.
TEST(ProfileRecordsTests, NewRecordsHoldTheirDefaults) {
    const UserProfile user;
    EXPECT_EQ(user.cohort, "default");
    EXPECT_EQ(user.gameProfile, nullptr);
    EXPECT_EQ(user.sessionProfile.sessionId, "");
    EXPECT_EQ(user.deleted, DeleteProfileStatus::None);
    EXPECT_EQ(user.creationDateDt, engine::DateTime::MinValue());

    const StatisticsProfile statistics;
    EXPECT_EQ(statistics.daysPlayed, 1);
    EXPECT_TRUE(statistics.gamesPlayedPerDay.empty());

    // A fresh game profile already writes every part as an object.
    const nlohmann::json written = Written(GameProfile{});
    for (const char* part : {"i", "tp", "cp", "gep", "pp", "rp", "lp", "fp", "gp", "shp", "ap", "bagp", "lop",
                             "dloc", "statp", "mp", "ldp", "dcp"}) {
        EXPECT_TRUE(written[part].is_object()) << part;
    }
    EXPECT_EQ(written["statp"]["dp"], 1);
    // The C++ member name azure_id must not turn up as a JSON key.
    EXPECT_FALSE(written.contains("azure_id"));
}

// A key absent from the text leaves its member as the constructor set it. For members held by
// value that means a usable default; for members held by pointer, such as attributionProfile, it
// means null.
TEST(ProfileRecordsTests, MissingKeysKeepTheConstructorsValues) {
    const auto login =
        ReadOk<LoginResponse>(R"({"aid":"p-1","cts":1740000000,"at":"token","up":{"aid":"p-1"}})");
    ASSERT_NE(login.userProfile, nullptr);
    EXPECT_EQ(login.userProfile->cohort, "default");             // no "ch"
    EXPECT_EQ(login.userProfile->sessionProfile.sessionId, "");  // no "sp": still an empty session profile
    EXPECT_EQ(login.attributionProfile, nullptr);
    EXPECT_EQ(login.gameConfigTimestamp, 1740000000);

    const auto cohort = ReadOk<UserProfile>(R"({"ch":"cohort_b","sp":{"si":"s-9"}})");
    EXPECT_EQ(cohort.cohort, "cohort_b");
    EXPECT_EQ(cohort.sessionProfile.sessionId, "s-9");

    // Parts missing from a partial game profile keep their defaults.
    const auto game = ReadOk<GameProfile>(R"({"nu":true,"statp":{"lmw":4}})");
    // Defaults apply key by key inside a nested part too: "statp" is present with only "lmw", so
    // leagueMatchesWon becomes 4 while daysPlayed keeps its 1.
    EXPECT_TRUE(game.isNewUser);
    EXPECT_EQ(game.statisticsProfile.leagueMatchesWon, 4);
    EXPECT_EQ(game.statisticsProfile.daysPlayed, 1);
    EXPECT_EQ(game.userProperties, nullptr);
}

// Both "si" and "ur_dt" occur twice in one text with different values, so a reader that mixed up
// the records would put the wrong value in at least one of the checked members.
TEST(ProfileRecordsTests, SharedKeysBelongToEachRecordSeparately) {
    // "si" is the session id in one record and the test cohort in another; "ur_dt" likewise.
    const auto user = ReadOk<UserProfile>(
        R"({"sp":{"si":"session-1"},"chp":{"si":"cohort-x","ur_dt":"2025-04-01T00:00:00Z"},)"
        R"("gp":{"tp":{"ur_dt":"2025-03-11T00:00:00Z"}}})");
    EXPECT_EQ(user.sessionProfile.sessionId, "session-1");
    ASSERT_NE(user.abTestActiveProfile, nullptr);
    EXPECT_EQ(user.abTestActiveProfile->testCohort, "cohort-x");
    EXPECT_EQ(user.abTestActiveProfile->testExpiration,
              engine::DateTime(2025, 4, 1, engine::DateTimeKind::Utc));
    ASSERT_NE(user.gameProfile, nullptr);
    EXPECT_EQ(user.gameProfile->timeProfile.userNextStartOfDayUtc,
              engine::DateTime(2025, 3, 11, engine::DateTimeKind::Utc));

    // "gp" is the game profile in the user profile and the group profile inside the game profile.
    EXPECT_EQ(ReadOk<GameProfile>(R"({"gp":{"g":"group-1"}})").groupProfile.groupId, "group-1");
}

// Step numbers are converted straight to the enumeration, and 999 is the value of StepInvalid, a
// member of its own. Minigame names are matched without regard to case but written back in their
// declared spelling, so "minigame_targets" returns as "Minigame_Targets".
TEST(ProfileRecordsTests, TutorialProfileReadsStepsAsNumbersAndMinigamesByName) {
    const auto ftue = ReadOk<FtueProfile>(
        R"({"imp":true,"s":[{"id":3,"d":true,"c":false}],"cs":[1,21,999],"lcs":21,"mn":["Minigame_Power","minigame_targets"]})");
    EXPECT_TRUE(ftue.introMatchPlayed);
    EXPECT_EQ(ftue.completedSteps,
              (std::vector<FtueStep>{FtueStep::StepBagNew, FtueStep::StepChangeName, FtueStep::StepInvalid}));
    EXPECT_EQ(ftue.lastCompletedStep, std::optional<FtueStep>(FtueStep::StepChangeName));
    EXPECT_EQ(ftue.minigames,
              (std::vector<GameModeType>{GameModeType::Minigame_Power, GameModeType::Minigame_Targets}));
    const nlohmann::json written = Written(ftue);
    EXPECT_EQ(written["cs"], nlohmann::json::parse("[1,21,999]"));
    EXPECT_EQ(written["mn"], nlohmann::json::parse(R"(["Minigame_Power","Minigame_Targets"])"));

    // Null is a legal value for the optional last step and reads as no step. The elements of "cs"
    // are plain steps, so a null among them fails the whole read.
    EXPECT_FALSE(ReadOk<FtueProfile>(R"({"lcs":null})").lastCompletedStep.has_value());
    ReadFails<FtueProfile>(R"({"cs":[null]})");
}

// Ties go to the even neighbour: 2 and 3 average 2.5 and give 2, while 3 and 4 average 3.5 and
// give 4. Rounding halves up would turn the first into 3. An empty list must give 0 without
// dividing by its size.
TEST(ProfileRecordsTests, RoundedAverageOfStandardGamesRoundsHalfToEven) {
    struct Case {
        std::vector<int> matches;
        int average;
    };
    // A day without matches still counts in the divisor: 1, 2, 2 and 0 make 5 / 4 = 1.25, so 1.
    // Leaving that day out would give 5 / 3 = 1.67 and round to 2.
    const Case cases[] = {
        {{}, 0},        {{1, 2, 2, 0}, 1},  // 1.25
        {{1, 2}, 2},                        // 1.5
        {{2, 3}, 2},                        // 2.5
        {{3, 4}, 4},                        // 3.5
        {{5}, 5},       {{1, 1, 2}, 1},     // 1.33
        {{2, 2, 3}, 2},                     // 2.33
        {{3, 3, 2}, 3},                     // 2.67
    };
    for (const Case& c : cases) {
        StatisticsProfile profile;
        // Only the middle value is the count under test. The 0 and 7 around it are there to show a
        // helper that adds up the wrong field: the row with a single 5 would then give 0 or 7.
        for (int played : c.matches) profile.gamesPlayedPerDay.push_back({0, played, 7});
        EXPECT_EQ(StatisticsProfileExtensions::GetRoundedAverageStandardGamesPlayedPerDay(&profile),
                  c.average)
            << c.matches.size();
    }
    EXPECT_EQ(StatisticsProfileExtensions::GetRoundedAverageStandardGamesPlayedPerDay(nullptr), 0);
    // A null list is accepted by the reader and, like a null profile, averages to 0.
    const auto nullList = ReadOk<StatisticsProfile>(R"({"gppd":null})");
    EXPECT_EQ(StatisticsProfileExtensions::GetRoundedAverageStandardGamesPlayedPerDay(&nullList), 0);
}

// The numeric ids are what the sent list stores, so renumbering an event would change the meaning
// of saved profiles. The size check makes adding or removing a name a deliberate step.
TEST(ProfileRecordsTests, AttributionEventsKeepTheirIdsAndNames) {
    using Events = AttributionProfile::Events;
    using Names = json::EnumNames<Events>;
    ASSERT_EQ(Names::names.size(), 28u);
    for (const auto& [event, name] : Names::names) {
        const std::string text(name);
        // rfind with position 0 tests for a prefix only. The prefix is 22 characters long, so the
        // rest of the name is the rating, and the id must be 1000 plus that: a name ending in 10
        // has to carry id 1010.
        if (text.rfind("careerrating_reaching_", 0) == 0) {
            EXPECT_EQ(static_cast<int>(event), 1000 + std::stoi(text.substr(22))) << text;
        }
    }
    // The ad events do not follow that rule: going from 15 to 20 ads moves the id by 20, from 1320
    // to 1340. Their ids are therefore pinned one by one.
    EXPECT_EQ(static_cast<int>(Events::number_of_ads_viewed_15), 1320);
    EXPECT_EQ(static_cast<int>(Events::number_of_ads_viewed_20), 1340);
    EXPECT_EQ(static_cast<int>(Events::first_IAP), 500);
    const auto profile = ReadOk<AttributionProfile>(R"({"aid":"p-1","aes_l":[1,1010]})");
    EXPECT_EQ(profile.attributionEventsSentList, (std::vector<std::int32_t>{1, 1010}));
}

// The fixture files are pretty-printed; what the records write is compact.
TEST(ProfileRecordsTests, FixtureProfileRoundTrips) {
    // Two checks per file. Writing, reading and writing again must give the same text, and the
    // first output must equal the fixture once both are parsed, which ignores spacing and key
    // order. The second check works both ways, so a new member that is written by default also
    // needs its key in these fixtures.
    for (const char* path :
         {"content/fixtures/returning_profile.json", "content/fixtures/login_response.json"}) {
        const std::string text = ReadRepoFile(path);
        std::string first;
        // The path picks the root type: the login file holds a LoginResponse, the other a bare
        // UserProfile.
        if (std::string(path).find("login") != std::string::npos) {
            first = json::Write(ReadOk<LoginResponse>(text));
            EXPECT_EQ(json::Write(ReadOk<LoginResponse>(first)), first) << path;
        } else {
            first = json::Write(ReadOk<UserProfile>(text));
            EXPECT_EQ(json::Write(ReadOk<UserProfile>(first)), first) << path;
        }
        // Nothing in the fixture is lost, and nothing the records write is missing from it.
        EXPECT_EQ(nlohmann::json::parse(first), nlohmann::json::parse(text))
            << path << "\n"
            << nlohmann::json::diff(nlohmann::json::parse(text), nlohmann::json::parse(first)).dump(1);
    }
}

// A new account's fixture holds only what a new player has; the records' defaults fill the rest.
TEST(ProfileRecordsTests, TheNewPlayerFixtureIsANewPlayer) {
    const auto user = ReadOk<UserProfile>(ReadRepoFile("content/fixtures/profile.json"));
    ASSERT_NE(user.gameProfile, nullptr);
    const auto& game = *user.gameProfile;
    EXPECT_FALSE(game.ftueProfile.introMatchPlayed) << "the intro match is due";
    EXPECT_TRUE(game.ftueProfile.completedSteps.empty());
    EXPECT_EQ(game.arenaProfile.careerPoints, 0);
    EXPECT_EQ(game.statisticsProfile.leagueMatchesPlayed, 0);
    EXPECT_TRUE(game.bagsProfile.bags.empty());
    // The size has to be asserted before front() is used, since front() on an empty vector is
    // undefined.
    ASSERT_EQ(game.loadoutProfile.loadouts.size(), 1u);
    const auto& loadout = game.loadoutProfile.loadouts.front().loadoutModel;
    ASSERT_NE(loadout, nullptr);
    // The one loadout may name only what the player owns: its character, ball and shoes must all
    // be keys of the owned tables.
    EXPECT_TRUE(game.charactersProfile.charactersDict.contains(loadout->characterId));
    EXPECT_TRUE(game.gearProfile.gearDict.contains(loadout->ballId));
    EXPECT_TRUE(game.gearProfile.gearDict.contains(loadout->shoeId));
}

// Both profiles are read into records and written again before they are compared, so layout
// differences between the files do not count. A change to the profile in one fixture has to be
// made in the other as well.
TEST(ProfileRecordsTests, FixtureLoginWrapsTheFixtureProfile) {
    const auto login = ReadOk<LoginResponse>(ReadRepoFile("content/fixtures/login_response.json"));
    const auto profile = ReadOk<UserProfile>(ReadRepoFile("content/fixtures/returning_profile.json"));
    ASSERT_NE(login.userProfile, nullptr);
    EXPECT_EQ(json::Write(*login.userProfile), json::Write(profile));
    EXPECT_EQ(login.azure_id, profile.azure_id);
    ASSERT_NE(login.attributionProfile, nullptr);
    EXPECT_EQ(login.attributionProfile->azure_id, profile.azure_id);
    EXPECT_FALSE(login.accessToken.empty());
    EXPECT_FALSE(profile.sessionProfile.sessionId.empty());
}

// Every id the fixture profile names must exist in the fixture configuration.
TEST(ProfileRecordsTests, FixtureProfileAgreesWithTheFixtureConfiguration) {
    // The configuration stays raw JSON here, so ids are looked up in the tables exactly as the
    // file spells them.
    const nlohmann::json config = nlohmann::json::parse(ReadRepoFile("content/fixtures/config.json"));
    const auto user = ReadOk<UserProfile>(ReadRepoFile("content/fixtures/returning_profile.json"));
    ASSERT_NE(user.gameProfile, nullptr);
    const GameProfile& game = *user.gameProfile;
    // EXPECT lets the loops go on, so one run reports each id that is not found. A failure is
    // located inside this lambda, so the table label and id in the message are what tell the calls
    // apart.
    auto expectIn = [](const nlohmann::json& table, const std::string& id, const char* what) {
        EXPECT_TRUE(table.is_object() && table.contains(id))
            << what << " " << id << " is not in the configuration";
    };

    for (const auto& [id, amount] : game.inventoryProfile.currenciesDict) {
        expectIn(config["cc"]["d"], id, "currency");
        // The id is stored twice, as the table key and inside the value, and the two must agree.
        // The same holds for characters and gear below.
        EXPECT_EQ(amount.id, id);
    }
    for (const auto& [id, save] : game.charactersProfile.charactersDict) {
        expectIn(config["chc"]["cmd"], id, "character");
        EXPECT_EQ(save.charId, id);
    }
    for (const auto& [id, save] : game.gearProfile.gearDict) {
        expectIn(config["gc"]["gmd"], id, "gear");
        EXPECT_EQ(save.gearId, id);
    }
    for (const LoadoutSave& loadout : game.loadoutProfile.loadouts) {
        // A loadout slot may have no model; it names nothing, so there is nothing to look up.
        if (!loadout.loadoutModel) continue;
        EXPECT_TRUE(game.charactersProfile.charactersDict.contains(loadout.loadoutModel->characterId));
        EXPECT_TRUE(game.gearProfile.gearDict.contains(loadout.loadoutModel->ballId));
        EXPECT_TRUE(game.gearProfile.gearDict.contains(loadout.loadoutModel->shoeId));
    }
    for (const BagModel& bag : game.bagsProfile.freeBags)
        expectIn(config["bc"]["bmd"], bag.bundleId, "bag bundle");
    // These bags are keyed by slot, not by bundle, so the lookup uses the bundle id inside the
    // bag.
    for (const auto& [slot, bag] : game.bagsProfile.bags)
        expectIn(config["bc"]["bmd"], bag.bundleId, "bag bundle");
    for (const auto& [id, league] : game.leagueProfile.leagueProgressDict) {
        expectIn(config["ac"]["nld_dict"], id, "league");
    }
    // Career rewards have no table of their own: they sit in a list inside each milestone. Their
    // ids are gathered first so that a claimed reward may belong to any milestone.
    std::set<std::string> careerRewards;
    for (const auto& [id, milestone] : config["ac"]["cmd_dict"].items()) {
        for (const auto& reward : milestone["rwd_l"]) careerRewards.insert(reward["rid"].get<std::string>());
    }
    for (const std::string& reward : game.arenaProfile.claimedRewards) {
        EXPECT_TRUE(careerRewards.contains(reward)) << reward;
    }
    for (const auto* list :
         {&game.missionsProfile.activeMissionsList, &game.missionsProfile.oldMissionsList}) {
        for (const MissionInstance& mission : *list) {
            // A mission joins a definition with its saved progress. Both pointers must be set
            // before use, and both halves must carry the same id.
            ASSERT_NE(mission.model, nullptr);
            expectIn(config["mc"]["mm"], mission.model->id, "mission");
            ASSERT_NE(mission.save, nullptr);
            EXPECT_EQ(mission.save->id, mission.model->id);
            expectIn(config["rdc"]["rdl"], mission.model->recurrentData, "recurrence");
        }
    }
    for (const auto& [id, plays] : game.dailyChallengesProfile.Plays)
        expectIn(config["dc"]["dc"], id, "challenge");
    // The profile stores divisions as numbers, while JSON object keys are strings, so a division 3
    // is looked up as "3".
    expectIn(config["ldbc"]["dlm"], std::to_string(game.leaderboardProfile.divisionId), "division");
    expectIn(config["ldbc"]["dlm"], std::to_string(game.leaderboardProfile.divisionPreviousId), "division");
}

// The fixture player sits between the gates: missions, bundle promotions and events are open, tournaments and
// daily challenges are not yet.
TEST(ProfileRecordsTests, FixtureCareerRatingSitsBetweenTheGates) {
    // The gates are compared with the highest rating reached, not the current one. A rating equal
    // to a gate counts as open, hence GE for the open features and a strict LT for the closed
    // ones. Moving a gate across 25 in the configuration breaks this test.
    const nlohmann::json general =
        nlohmann::json::parse(ReadRepoFile("content/fixtures/config.json"))["genc"];
    const auto user = ReadOk<UserProfile>(ReadRepoFile("content/fixtures/returning_profile.json"));
    ASSERT_NE(user.gameProfile, nullptr);
    const std::int64_t rating = user.gameProfile->arenaProfile.maxCareerPoints;
    EXPECT_EQ(rating, 25);
    EXPECT_GE(rating, general["mcr"].get<std::int64_t>());
    EXPECT_GE(rating, general["bpmr"].get<std::int64_t>());
    EXPECT_GE(rating, general["emr"].get<std::int64_t>());
    EXPECT_LT(rating, general["tmr"].get<std::int64_t>());
    EXPECT_LT(rating, general["dccr"].get<std::int64_t>());
}

}  // namespace
