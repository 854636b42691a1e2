// The configuration root: general defaults, the shared small records, and the resolution step that links ids
// between sections (and rejects the whole document when a link cannot be made).

#include <string>
#include <vector>

#include "online/models/GameConfigRecords.h"
#include "online/models/LeaderboardRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;

// These defaults are what a client works with when the server sends nothing, so changing one in
// the record changes live behaviour and must be repeated here.
TEST(GeneralConfigTest, DocumentWithoutGeneralSettingsKeepsEveryDefault) {
    const auto config = ReadOk<PublicGameConfig>("{}");
    // The general settings are held by value, which is why they can be read without a null check
    // even though the document has no "genc" section.
    const GeneralConfig& g = config.generalConfig;
    EXPECT_FALSE(g.maintenanceMode);
    EXPECT_EQ(g.minimumClientVersion, "0.0.0");
    EXPECT_EQ(g.eventRequiredCareerRating, 20);
    EXPECT_EQ(g.tournamentRequiredCareerRating, 40);
    EXPECT_EQ(g.botsAreDumbBeforeCareerRating, 0);
    EXPECT_EQ(g.leaguesLeaderboardExpiryCron, "0 0 0 * * *");
    EXPECT_EQ(g.NumberWinsBeforeFirstRateUs, 3);
    EXPECT_EQ(g.RepeatRateUsInDays, 30);
    EXPECT_EQ(g.DaysToKeepCompletedMissions, 10);
    EXPECT_EQ(g.missionRequiredCareerRating, 5);
    EXPECT_EQ(g.bundlePromotionRequiredRating, 15);
    EXPECT_DOUBLE_EQ(g.coinValue, 0.0011);
    EXPECT_DOUBLE_EQ(g.gemValue, 0.0078);
    EXPECT_EQ(g.ftueStatBoostForAccuracy, 0);
    EXPECT_EQ(g.ftueStatBoostEndDecayRating, 0);
    EXPECT_EQ(g.skipBag_skipDurationHours, 0.0f);
    EXPECT_EQ(g.skipBag_allowedCount, 0);
    EXPECT_EQ(g.divisionLeaderboardSize, 100);
    // Both leaderboards start on the same window id, but each has a key of its own and can be
    // moved separately.
    EXPECT_EQ(g.divisionLeaderboardRecurrentData, "Repeat_1_week_Start_24_02_2025");
    EXPECT_EQ(g.globalLeaderboardRecurrentData, "Repeat_1_week_Start_24_02_2025");
    EXPECT_EQ(g.dailyChallengeRequiredCareerRating, 60);

    // Sections are absent, except the two the root builds itself.
    EXPECT_EQ(config.charactersConfig, nullptr);
    EXPECT_EQ(config.leaderboardConfig, nullptr);
    EXPECT_EQ(config.dailyChallengesConfig, nullptr);
    // This section is a value inside the root, so its table can be asked for directly and is
    // simply empty.
    EXPECT_TRUE(config.recurrentDataConfig.recurrentDataModels.empty());
}

// A section that is present but partial must not reset its other settings: "tmr" moves 40 to 55,
// while 60, 20 and "0.0.0" stay as they were.
TEST(GeneralConfigTest, OneKeyChangesOnlyItsSetting) {
    const auto config = ReadOk<PublicGameConfig>(R"({"genc":{"tmr":55}})");
    EXPECT_EQ(config.generalConfig.tournamentRequiredCareerRating, 55);
    EXPECT_EQ(config.generalConfig.dailyChallengeRequiredCareerRating, 60);
    EXPECT_EQ(config.generalConfig.eventRequiredCareerRating, 20);
    EXPECT_EQ(config.generalConfig.minimumClientVersion, "0.0.0");
}

// Neighbouring settings get different values, such as 7, 8 and 9 for the three boosts, so a key
// bound to the wrong member cannot pass by chance.
TEST(GeneralConfigTest, KeysThatAreEasyToGetWrong) {
    const auto config = ReadOk<PublicGameConfig>(
        R"({"genc":{"fsb_a":7,"fsb_p":8,"fsb_c":9,"fsb_sdr":20,"fsb_edr":60,"sb_sdh":0.5,"sb_ac":3,"sb_crc":24,
            "badbcr":12,"nwr":4,"rr":14,"dlrd":"Division_Window","glrd":"Global_Window"}})");
    const GeneralConfig& g = config.generalConfig;
    EXPECT_EQ(g.ftueStatBoostForAccuracy, 7);
    EXPECT_EQ(g.ftueStatBoostForPower, 8);
    EXPECT_EQ(g.ftueStatBoostForCurvature, 9);
    EXPECT_EQ(g.ftueStatBoostStartDecayRating, 20);
    EXPECT_EQ(g.ftueStatBoostEndDecayRating, 60);
    // The skip duration is a fraction of hours, so 0.5 is half an hour. The allowed count and the
    // cooldown beside it are whole numbers.
    EXPECT_FLOAT_EQ(g.skipBag_skipDurationHours, 0.5f);
    EXPECT_EQ(g.skipBag_allowedCount, 3);
    EXPECT_EQ(g.skipBag_countResetCooldownHours, 24);
    EXPECT_EQ(g.botsAreDumbBeforeCareerRating, 12);
    EXPECT_EQ(g.NumberWinsBeforeFirstRateUs, 4);
    EXPECT_EQ(g.RepeatRateUsInDays, 14);
    EXPECT_EQ(g.divisionLeaderboardRecurrentData, "Division_Window");
    EXPECT_EQ(g.globalLeaderboardRecurrentData, "Global_Window");
}

TEST(GeneralConfigTest, DecimalValuesAreWrittenAsTheirExactText) {
    const std::string text = json::Write(GeneralConfig{});
    EXPECT_NE(text.find(R"("cv":0.0011)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("gv":0.0078)"), std::string::npos) << text;
}

// These records use numbers for their enumerations, unlike the daily challenge records, which use
// names. The two styles must not be mixed up when a field is added.
TEST(CommonRecordsTest, EnumerationsTravelAsNumbers) {
    const auto rarities =
        ReadOk<RarityConfig>(R"({"d":{"Rarity_Rare_Gear":{"id":"Rarity_Rare_Gear","t":200,"o":2}}})");
    // Stops here if the key is missing, so that the lookups below do not throw.
    ASSERT_TRUE(rarities.dict.contains("Rarity_Rare_Gear"));
    EXPECT_EQ(rarities.dict.at("Rarity_Rare_Gear").type, RarityType::Gear);
    EXPECT_EQ(rarities.dict.at("Rarity_Rare_Gear").order, 2);

    const auto currencies = ReadOk<CurrenciesConfig>(
        R"({"d":{"Currency_None":0,"Currency_Gold":1,"Currency_Shard_Fox_Hybrid":2}})");
    EXPECT_EQ(currencies.dict.at("Currency_None"), CurrencyType::None);
    // The type comes from the number alone and not from the id: "Currency_Gold" carries 1 and is
    // therefore Generic.
    EXPECT_EQ(currencies.dict.at("Currency_Gold"), CurrencyType::Generic);
    EXPECT_EQ(currencies.dict.at("Currency_Shard_Fox_Hybrid"), CurrencyType::ShardCurrency);
    // Comparing the whole text checks the numeric form and the entry order at once.
    EXPECT_EQ(json::Write(currencies),
              R"({"d":{"Currency_None":0,"Currency_Gold":1,"Currency_Shard_Fox_Hybrid":2}})");
    // The table keeps the document's order.
    EXPECT_EQ(currencies.dict.Keys(),
              (std::vector<std::string>{"Currency_None", "Currency_Gold", "Currency_Shard_Fox_Hybrid"}));
}

TEST(CommonRecordsTest, AmountsAndRanges) {
    EXPECT_EQ(json::Write(ValueRange{3, 7}), R"({"f":3,"t":7})");
    const auto value = ReadOk<CurrencyValue>(R"({"id":"Currency_Gems","v":48})");
    EXPECT_EQ(value.id, "Currency_Gems");
    EXPECT_EQ(value.value, 48);
    // A null string reads as an empty one and is not an error. The resolution step therefore sees
    // a null id exactly as it sees an empty id.
    EXPECT_EQ(ReadOk<CurrencyValue>(R"({"id":null})").id, "");
}

// A small configuration whose links all resolve; the tests below break one link at a time.
const char* const kLinkedConfig = R"({
  "vcc": {"d": {
    "Curve_Power": {"cid": "Curve_Power", "c": 2, "pcv_d": {"1": 10, "2": 20}},
    "Curve_Accuracy": {"cid": "Curve_Accuracy", "c": 2, "pcv_d": {"1": 11, "2": 21}},
    "Curve_Curvature": {"cid": "Curve_Curvature", "c": 2, "pcv_d": {"1": 12, "2": 22}},
    "Curve_Gold": {"cid": "Curve_Gold", "c": 2, "pcv_d": {"1": 0, "2": 100}},
    "Curve_Shard": {"cid": "Curve_Shard", "c": 2, "pcv_d": {"1": 0, "2": 10}}}},
  "chc": {"cmd": {"Hero": {"cid": "Hero",
    "sm": {"pm": "Curve_Power", "am": "Curve_Accuracy", "cm": "Curve_Curvature"},
    "cu": {"sc": "Curve_Shard", "gc": "Curve_Gold"}}}},
  "gc": {"gmd": {"Ball": {"cid": "Ball", "t": 10,
    "sm": {"pm": "Curve_Power", "am": "", "cm": ""},
    "gu": {"sc": "Curve_Shard", "gc": "Curve_Gold"}}}},
  "ipc": {"cp": {"d": {"Pool_Characters": {"id": "Pool_Characters", "d": {"Rarity_Common_Character": ["Hero"]}}}},
          "gp": {"d": {"Pool_Gear": {"id": "Pool_Gear", "d": {"Rarity_Common_Gear": ["Ball"]}}}}},
  "ac": {"cmd_dict": {
    "Career_1": {"cid": "Career_1", "o": 1, "cp": "Pool_Characters", "gp": "Pool_Gear"},
    "Career_2": {"cid": "Career_2", "o": 2, "cp": "Pool_Characters", "gp": ""}}}
})";

// Parses anew on each call, so a test may change its own copy without affecting the others.
nlohmann::json LinkedDocument() {
    return nlohmann::json::parse(kLinkedConfig);
}

// Resolution turns the ids in the document into pointers. The test compares addresses and not
// contents, because a link must lead to the very record held in this root's tables and not to an
// equal copy.
TEST(ConfigResolutionTest, EveryLinkPointsAtTheNamedRecordOfTheSameRoot) {
    const auto config = ReadOk<PublicGameConfig>(kLinkedConfig);
    // The curve table owns the records; the links in characters and gear are compared with the
    // addresses it holds.
    const auto& curves = config.valueCurvesConfig->dict;

    const CharacterModel& hero = config.charactersConfig->characterModelsDict.at("Hero");
    // Each of the three stats has its own curve, so a link resolved from the neighbouring id would
    // give another address.
    EXPECT_EQ(hero.statsModel->powerModel, curves.at("Curve_Power").get());
    EXPECT_EQ(hero.statsModel->accuracyModel, curves.at("Curve_Accuracy").get());
    EXPECT_EQ(hero.statsModel->curvatureModel, curves.at("Curve_Curvature").get());
    EXPECT_EQ(hero.characterUpgradesModel->upgradeGoldCost, curves.at("Curve_Gold").get());
    EXPECT_EQ(hero.characterUpgradesModel->upgradeShardCost, curves.at("Curve_Shard").get());

    // A gear stat with an empty id keeps no curve; its cost curves are always linked.
    const GearModel& ball = config.gearConfig->gearModelsDict.at("Ball");
    // The ball names only a power curve. Its empty "am" and "cm" are allowed and stay null,
    // whereas an empty id in a character's stats rejects the document.
    EXPECT_EQ(ball.statsModel->powerModel, curves.at("Curve_Power").get());
    EXPECT_EQ(ball.statsModel->accuracyModel, nullptr);
    EXPECT_EQ(ball.statsModel->curvatureModel, nullptr);
    EXPECT_EQ(ball.gearUpgradesModel->upgradeGoldCost, curves.at("Curve_Gold").get());
    EXPECT_EQ(ball.gearUpgradesModel->upgradeShardCost, curves.at("Curve_Shard").get());

    // A milestone with an empty gear-pool id keeps no gear pool and still gets its character pool.
    const auto& milestones = config.arenasConfig->careerMilestonesDefinitionsDict;
    EXPECT_EQ(milestones.at("Career_1").characterPool,
              config.itemPoolConfig->characterPools->dict.at("Pool_Characters").get());
    EXPECT_EQ(milestones.at("Career_1").gearPool,
              config.itemPoolConfig->gearPools->dict.at("Pool_Gear").get());
    // Milestones that name the same pool share one record, so a change to the pool is seen through
    // both.
    EXPECT_EQ(milestones.at("Career_2").characterPool, milestones.at("Career_1").characterPool);
    EXPECT_EQ(milestones.at("Career_2").gearPool, nullptr);
}

// Links exist only in memory. Writing one would repeat whole curves and pools inside each record
// that uses them.
TEST(ConfigResolutionTest, LinksAreNeverWritten) {
    const auto config = ReadOk<PublicGameConfig>(kLinkedConfig);
    const nlohmann::json written = test_support::Written(config);
    // The object is compared as a whole, so one extra key beside the three ids would fail the
    // test.
    EXPECT_EQ(written["chc"]["cmd"]["Hero"]["sm"],
              nlohmann::json::parse(R"({"pm":"Curve_Power","am":"Curve_Accuracy","cm":"Curve_Curvature"})"));
    EXPECT_EQ(written["ac"]["cmd_dict"]["Career_1"].count("characterPool"), 0u);
}

// A copied root has to stand by itself. If its links led to records that only the source root kept
// alive, the reads after the reset would touch freed memory.
TEST(ConfigResolutionTest, CopiedRootStillLinksAfterTheOriginalIsGone) {
    // The source root sits on the heap so that it can be destroyed at a chosen point, before the
    // copy is used.
    auto original = std::make_unique<PublicGameConfig>(ReadOk<PublicGameConfig>(kLinkedConfig));
    const PublicGameConfig copy = *original;
    original.reset();
    const CharacterModel& hero = copy.charactersConfig->characterModelsDict.at("Hero");
    // Guards the two dereferences that follow.
    ASSERT_NE(hero.statsModel->powerModel, nullptr);
    EXPECT_EQ(hero.statsModel->powerModel->curveId, "Curve_Power");
    // JSON object keys are strings, but the curve's levels are looked up as integers: the entry
    // "2": 20 is found under 2.
    EXPECT_EQ(hero.statsModel->powerModel->valuesDict.at(2), 20);
    EXPECT_EQ(copy.arenasConfig->careerMilestonesDefinitionsDict.at("Career_1").gearPool->id, "Pool_Gear");
}

// One row is one change to the valid document together with the message it must cause. The members
// are plain pointers to string literals, which live as long as the program.
struct BrokenLink {
    const char* name;
    const char* pointer;  // where the valid document is changed
    const char* value;    // the JSON put there
    const char* reason;   // part of the reader's message
};

// Carries no state; it exists so that the rows can be passed in as parameters.
class BrokenLinkTest : public ::testing::TestWithParam<BrokenLink> {};

// One bad link anywhere must refuse the complete configuration, so that no caller works with a
// partly linked one.
TEST_P(BrokenLinkTest, RejectsTheWholeDocument) {
    const BrokenLink& broken = GetParam();
    nlohmann::json document = LinkedDocument();
    // Assigning through the pointer replaces the value at that path or creates it. A misspelt path
    // would leave the real link intact, the read would succeed and the row would fail.
    document[nlohmann::json::json_pointer(broken.pointer)] = nlohmann::json::parse(broken.value);

    PublicGameConfig config;
    std::string error;
    // Both ways of reading must refuse the document: this one also reports the reason, the other
    // below only returns no value.
    EXPECT_FALSE(json::Read(document.dump(), config, &error));
    // Only part of the message is searched for, so a row quotes just what identifies its case, and
    // the full message is printed on a mismatch.
    EXPECT_NE(error.find(broken.reason), std::string::npos) << error;
    EXPECT_FALSE(json::Parse<PublicGameConfig>(document.dump()).has_value());
}

// The rows state which ids are required. Characters need all three stat curves and both costs, and
// gear needs both costs, but a gear stat or a milestone's gear pool fails only when its id is not
// empty and unknown. "Career_2" normally has an empty gear pool, so its row has to put a name
// there. A curve entry that is null counts as missing. Each name becomes part of a test name and
// must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Links, BrokenLinkTest,
    ::testing::Values(
        BrokenLink{"CharacterPowerCurveUnknown", "/chc/cmd/Hero/sm/pm", R"("Curve_Missing")",
                   R"(character "Hero": power curve "Curve_Missing" is not in the value curves)"},
        BrokenLink{"CharacterAccuracyCurveEmpty", "/chc/cmd/Hero/sm/am", R"("")", R"(accuracy curve "")"},
        BrokenLink{"CharacterCurvatureCurveNull", "/chc/cmd/Hero/sm/cm", "null", "curvature curve"},
        BrokenLink{"CharacterShardCostUnknown", "/chc/cmd/Hero/cu/sc", R"("Curve_Nope")", "shard cost curve"},
        BrokenLink{"CharacterGoldCostUnknown", "/chc/cmd/Hero/cu/gc", R"("Curve_Nope")", "gold cost curve"},
        BrokenLink{"CharacterWithoutStats", "/chc/cmd/Hero/sm", "null", "has no stats model"},
        BrokenLink{"CharacterWithoutUpgrades", "/chc/cmd/Hero/cu", "null", "has no upgrades model"},
        BrokenLink{"LookupIsCaseSensitive", "/chc/cmd/Hero/sm/pm", R"("curve_power")", R"("curve_power")"},
        BrokenLink{"LookupDoesNotTrim", "/chc/cmd/Hero/sm/pm", R"("Curve_Power ")", R"("Curve_Power ")"},
        BrokenLink{"CurveEntryIsNull", "/vcc/d/Curve_Power", "null", "power curve"},
        BrokenLink{"GearStatCurveUnknown", "/gc/gmd/Ball/sm/pm", R"("Curve_Missing")",
                   R"(gear "Ball": power curve "Curve_Missing")"},
        BrokenLink{"GearCostCurveEmpty", "/gc/gmd/Ball/gu/gc", R"("")", "gold cost curve"},
        BrokenLink{"GearWithoutUpgrades", "/gc/gmd/Ball/gu", "null", "has no upgrades model"},
        BrokenLink{
            "MilestoneCharacterPoolUnknown", "/ac/cmd_dict/Career_1/cp", R"("Pool_Missing")",
            R"(career milestone "Career_1": character pool "Pool_Missing" is not in the character pools)"},
        BrokenLink{"MilestoneGearPoolUnknown", "/ac/cmd_dict/Career_2/gp", R"("Pool_Missing")",
                   "is not in the gear pools"}),
    [](const ::testing::TestParamInfo<BrokenLink>& info) { return std::string(info.param.name); });

// Gear and characters are linked independently, so dropping the gear section neither fails the
// read nor leaves the hero without curves.
TEST(ConfigResolutionTest, DocumentWithoutGearStillLinksCharacters) {
    nlohmann::json document = LinkedDocument();
    document.erase("gc");
    const auto config = ReadOk<PublicGameConfig>(document.dump());
    EXPECT_EQ(config.gearConfig, nullptr);
    EXPECT_NE(config.charactersConfig->characterModelsDict.at("Hero").statsModel->powerModel, nullptr);
}

// Each step runs only when the tables it needs are there and filled. Unknown ids are reported only
// by a step that runs, so a document can be accepted with links still null.
TEST(ConfigResolutionTest, AbsentOrEmptySectionsSkipTheirStepOnly) {
    // Without curves nothing can be linked, so the character and gear steps skip even with unknown ids.
    nlohmann::json noCurves = LinkedDocument();
    // The table is emptied and not removed, which shows that an empty table also makes the steps
    // skip.
    noCurves["vcc"]["d"] = nlohmann::json::object();
    // With curves present this same id rejects the document, so a successful read proves that the
    // check was not made.
    noCurves["chc"]["cmd"]["Hero"]["sm"]["pm"] = "Curve_Missing";
    const auto withoutCurves = ReadOk<PublicGameConfig>(noCurves.dump());
    // The consequence for callers is that a successful read does not guarantee a link; it can
    // still be null.
    EXPECT_EQ(withoutCurves.charactersConfig->characterModelsDict.at("Hero").statsModel->powerModel, nullptr);
    // ... while the milestones still link their pools.
    EXPECT_NE(withoutCurves.arenasConfig->careerMilestonesDefinitionsDict.at("Career_1").characterPool,
              nullptr);

    // Without gear pools the milestone step skips, even for an unknown character pool.
    nlohmann::json noGearPools = LinkedDocument();
    // Only the gear pools go; the character pools are still in the document. The milestone step
    // wants both tables and does not link one half alone.
    noGearPools["ipc"].erase("gp");
    noGearPools["ac"]["cmd_dict"]["Career_1"]["cp"] = "Pool_Missing";
    const auto withoutPools = ReadOk<PublicGameConfig>(noGearPools.dump());
    // Null here means that the step was skipped: had it run, the unknown character pool would have
    // refused the document.
    EXPECT_EQ(withoutPools.arenasConfig->careerMilestonesDefinitionsDict.at("Career_1").characterPool,
              nullptr);
}

}  // namespace
