// Characters, gear, value curves and loadouts: defaults and the keys that are easy to get wrong.

#include <string>

#include "online/models/CharacterRecords.h"
#include "support/JsonRecords.h"

namespace {

using namespace Online::Server::Models;
using test_support::ReadFails;
using test_support::ReadOk;

// A save without "l" must come out as level 1, not as the 0 a plain number would default to. Level
// 1 is also the first key of the value curve used further down, where 0 has no entry.
TEST(CharacterRecordsTest, SavesWithoutALevelAreLevelOne) {
    EXPECT_EQ(ReadOk<CharacterSave>(R"({"id":"Fox_Hybrid"})").level, 1);
    EXPECT_EQ(ReadOk<CharacterSave>(R"({"id":"Fox_Hybrid"})").charId, "Fox_Hybrid");
    EXPECT_EQ(ReadOk<GearSave>(R"({"id":"Ball_Comet"})").level, 1);
    EXPECT_EQ(ReadOk<GearSave>(R"({"id":"Ball_Comet","l":4})").level, 4);
    // The default level is written out too, so a save that was read without "l" gains it when
    // written back.
    EXPECT_EQ(json::Write(CharacterSave{}), R"({"id":"","l":1})");
}

TEST(CharacterRecordsTest, ModelKeys) {
    // Some short keys repeat at different depths. "a" is a flag at the top and a text in "cd", and
    // "cid" and "curid" are the character's own id and its currency id.
    const auto model =
        ReadOk<CharacterModel>(R"({"cid":"Fox_Hybrid","a":true,"u":false,"rid":"Rarity_Rare_Character",
        "curid":"Currency_Shard_Fox_Hybrid","sm":{"pm":"P","am":"A","cm":"C"},"cu":{"sc":"S","gc":"G"},
        "cd":{"n":"Vix","b":"Story","g":"Fox","a":"7","h":"1.20","f":"RIGHT"}})");
    EXPECT_EQ(model.charId, "Fox_Hybrid");
    EXPECT_TRUE(model.activeInBuild);
    EXPECT_FALSE(model.unlockedByDefault);
    EXPECT_EQ(model.currencyId, "Currency_Shard_Fox_Hybrid");
    ASSERT_NE(model.statsModel, nullptr);
    EXPECT_EQ(model.statsModel->curvatureModelId, "C");
    ASSERT_NE(model.characterUpgradesModel, nullptr);
    EXPECT_EQ(model.characterUpgradesModel->upgradeShardCostId, "S");  // "sc" is the shard cost
    EXPECT_EQ(model.characterUpgradesModel->upgradeGoldCostId, "G");
    ASSERT_NE(model.details, nullptr);
    // The height stays text. As a number, 1.20 would lose its last zero.
    EXPECT_EQ(model.details->height, "1.20");
    EXPECT_EQ(model.details->foot, "RIGHT");

    // Nested records that the document leaves out stay absent.
    const auto bare = ReadOk<CharacterModel>(R"({"cid":"Male_Human"})");
    EXPECT_EQ(bare.statsModel, nullptr);
    EXPECT_EQ(bare.details, nullptr);
}

TEST(CharacterRecordsTest, GearKeysAndType) {
    const auto gear = ReadOk<GearConfig>(
        R"({"gis":{"Item_Gear_Ball_Starter":true},"gmd":{"Shoe_Striker":{"cid":"Shoe_Striker",
        "rid":"Rarity_Rare_Gear","curid":"Currency_Shard_Shoe_Striker","t":20,"gu":{"sc":"S","gc":"G"}}}})");
    EXPECT_TRUE(gear.gearImportSettingsDict.at("Item_Gear_Ball_Starter"));
    const GearModel& shoe = gear.gearModelsDict.at("Shoe_Striker");
    EXPECT_EQ(shoe.gearId, "Shoe_Striker");  // the gear id travels under "cid"
    // The type travels as a number, and 20 must map to Shoe.
    EXPECT_EQ(shoe.type, GearType::Shoe);
    EXPECT_EQ(shoe.gearUpgradesModel->upgradeGoldCostId, "G");
}

TEST(CharacterRecordsTest, CurveLevelsAreDecimalTextKeys) {
    // JSON allows only text as object keys, so the levels 1 to 3 arrive as "1", "2" and "3" and
    // are converted to numbers.
    const auto curve =
        ReadOk<ValueCurveModel>(R"({"cid":"Curve_Cost_Gold","c":3,"pcv_d":{"1":0,"2":100,"3":250}})");
    EXPECT_EQ(curve.count, 3);
    EXPECT_EQ(curve.valuesDict.at(2), 100);
    // A level outside the curve is absent. Level 1 is present with the value 0, so only a look for
    // the key tells a free level from a missing one.
    EXPECT_FALSE(curve.valuesDict.contains(4));
    EXPECT_EQ(json::Write(curve), R"({"cid":"Curve_Cost_Gold","c":3,"pcv_d":{"1":0,"2":100,"3":250}})");
    // A key that isn't a number fails the whole read and isn't skipped, so a damaged curve can't
    // load with a level missing.
    ReadFails<ValueCurveModel>(R"({"pcv_d":{"one":1}})");

    const ValueCurveModel empty;
    EXPECT_EQ(empty.count, 0);
    EXPECT_TRUE(empty.valuesDict.empty());
}

// The model records hold both an id and a plain pointer to the curve it names. Only the id is
// written, so the pointers have to be set again after a read. They don't own the curve, which must
// outlive the record.
TEST(CharacterRecordsTest, LinksAreNotOnTheWire) {
    ValueCurveModel curve;
    GenericStatsModel stats;
    stats.powerModelId = "P";
    stats.powerModel = &curve;
    EXPECT_EQ(json::Write(stats), R"({"pm":"P","am":"","cm":""})");
    GenericUpgradesModel upgrades;
    upgrades.upgradeGoldCost = &curve;
    // The linked cost doesn't fill in its id: "gc" stays empty although upgradeGoldCost points at
    // a curve.
    EXPECT_EQ(json::Write(upgrades), R"({"sc":"","gc":""})");
}

TEST(CharacterRecordsTest, LoadoutSlotsTravelUnderId) {
    // Here "id" is the list of slots, whereas in the saves above it is an identifier. Inside a
    // slot "l" is the loadout, with one letter each for character, shoe and ball.
    const auto profile = ReadOk<LoadoutProfile>(R"({"id":[
        {"i":0,"u":true,"l":{"c":"Fox_Hybrid","s":"Shoe_Striker","b":"Ball_Comet"}},
        {"i":1,"u":false,"l":{"c":"Male_Human","s":"Item_Gear_Shoe_Starter","b":"Item_Gear_Ball_Starter"}}],"si":1})");
    ASSERT_EQ(profile.loadouts.size(), 2u);
    // The first slot is the current loadout, whatever "si" holds.
    EXPECT_EQ(profile.loadouts.front().loadoutModel->characterId, "Fox_Hybrid");
    EXPECT_EQ(profile.loadouts.front().loadoutModel->shoeId, "Shoe_Striker");
    EXPECT_EQ(profile.loadouts.front().loadoutModel->ballId, "Ball_Comet");
    EXPECT_EQ(profile.selectedIndex, 1);
    LoadoutProfile written = profile;
    written.totalStatsValue = 99;  // not on the wire
    EXPECT_EQ(test_support::Written(written).count("totalStatsValue"), 0u);
    // Goes down to the second slot to show that the nested loadout survives the write, not just
    // the first entry.
    EXPECT_EQ(test_support::Written(written)["id"][1]["l"]["b"], "Item_Gear_Ball_Starter");
}

TEST(CharacterRecordsTest, GearProfileAndCharacterInstance) {
    const auto profile = ReadOk<GearProfile>(R"({"g_d":{"Ball_Comet":{"id":"Ball_Comet","l":3}}})");
    EXPECT_EQ(profile.gearDict.at("Ball_Comet").level, 3);
    EXPECT_TRUE(GearProfile{}.gearDict.empty());
    // This record writes its member name in full, while CharacterSave sends its charId as "id".
    EXPECT_EQ(json::Write(CharacterInstance{"Male_Human"}), R"({"charId":"Male_Human"})");
}

}  // namespace
