/*
 * Checks the helpers that answer questions about characters and gear: stat values, level cap,
 * price of the next level and whether something is unlocked. Saves hold only an id and a level, so
 * the helpers find the model in the configuration and read its curves at that level; shards held
 * in the inventory decide the rest. Both fixtures take a new configuration from MakeConfig and
 * keep pointers into it, so tests that need odd data change a copy. Characters and gear follow
 * similar rules, and the tests mark where they differ, mainly for a stat without a curve and for
 * prices at the cap.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "HelpersTestSupport.h"
#include "online/ProfileHelpers/CharacterModelExtensions.h"
#include "online/ProfileHelpers/CharacterSaveExtensions.h"
#include "online/ProfileHelpers/CharactersProfileExtensions.h"
#include "online/ProfileHelpers/GearSaveExtensions.h"

using namespace helperstest;
using CME = CharacterModelExtensions;
using CSE = CharacterSaveExtensions;
using GSE = GearSaveExtensions;

namespace {

// Used as a level that has no next one: adding 1 to it would overflow int32.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Turns a price into one line, so a table can compare ids, values and order at once. A missing
// price gives "none", while a present but empty list gives an empty text. A plain vector can be
// passed too, as it converts to the optional.
std::string CostText(const std::optional<std::vector<CurrencyValue>>& cost) {
    if (!cost) return "none";
    std::string text;
    for (const auto& v : *cost) text += (text.empty() ? "" : ", ") + v.id + " " + std::to_string(v.value);
    return text;
}

// Curves of a hand-made model, for the shapes the configuration reader never lets through.
struct LooseCurves {
    // The number is the declared count of levels, and the pairs are level and value. The two need
    // not agree: this curve declares five levels but has values for two. Models keep plain
    // pointers to these curves, so a LooseCurves object must outlive the models that use it.
    ValueCurveModel five{"five", 5, {{1, 1}, {2, 2}}};
    ValueCurveModel three{"three", 3, {{2, 7}}};
    ValueCurveModel one{"one", 1, {}};
    // Declares one level but holds a value for level 2, which separates the cap from the price
    // lookup.
    ValueCurveModel capped{"capped", 1, {{2, 7}}};
};

}  // namespace

class CharacterHelpersTest : public ::testing::Test {
protected:
    // Must be declared before the pointer below: members are initialised in this order, and the
    // pointer is taken from this configuration.
    std::shared_ptr<PublicGameConfig> config = MakeConfig();
    const CharacterModel* kim = &config->charactersConfig->characterModelsDict.at("Kim");
};

TEST_F(CharacterHelpersTest, StatsCapAndCostsFollowTheCurves) {
    std::int32_t value = -1;
    EXPECT_TRUE(CME::TryGetStatValue(kim, CharacterStatEnum::Power, 4, value));
    EXPECT_EQ(value, 53);
    // A failed lookup also sets the value to 0, so the 53 from the call before does not survive.
    EXPECT_FALSE(CME::TryGetStatValue(kim, CharacterStatEnum::Accuracy, 4, value))
        << "past the curve's last level";
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(CME::TryGetStatValue(kim, CharacterStatEnum::Curvature, 0, value));

    const auto stats = CME::GetStatsValues(kim, 3);
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats.at(CharacterStatEnum::Power), 48);
    EXPECT_EQ(stats.at(CharacterStatEnum::Accuracy), 30);
    EXPECT_EQ(stats.at(CharacterStatEnum::Curvature), 30);
    // The map keeps an entry for a stat whose curve has ended: at level 5 power is 58, while
    // accuracy reads 0.
    const auto beyond = CME::GetStatsValues(kim, 5);
    EXPECT_EQ(beyond.at(CharacterStatEnum::Power), 58);
    EXPECT_EQ(beyond.at(CharacterStatEnum::Accuracy), 0);

    EXPECT_EQ(CME::GetMaxLevel(kim), 3) << "the smaller of the cost curves' counts (5 and 3)";

    std::vector<CurrencyValue> cost;
    // The level passed is the one to be reached, so 2 gives the price that a character at level 1
    // pays.
    EXPECT_TRUE(CME::TryGetUpgradeCost(kim, 2, config.get(), cost));
    EXPECT_EQ(CostText(cost), "Currency_Gold 100, Shard_Kim 10");
    EXPECT_FALSE(CME::TryGetUpgradeCost(kim, 4, config.get(), cost)) << "the shard curve ends at 3";
    // A price needs both parts. When the shard curve has no value, the list is emptied and no
    // gold-only price is left behind.
    EXPECT_TRUE(cost.empty());

    // A stat outside the enum throws instead of returning false, which is kept for levels and
    // curves that do not exist.
    EXPECT_THROW(CME::TryGetStatValue(kim, static_cast<CharacterStatEnum>(40), 1, value), std::logic_error);
}

TEST_F(CharacterHelpersTest, ModelsWithoutCurvesHaveNoValuesAndOneLevel) {
    LooseCurves curves;
    // Builds a model from two curves and returns its cap. The cap is the smaller declared count,
    // however many values the curves hold: 5 and 3 give 3 in either order. If one curve is
    // missing, the cap is 1.
    const auto maxLevel = [&](const ValueCurveModel* gold, const ValueCurveModel* shards) {
        CharacterModel model;
        model.characterUpgradesModel = std::make_shared<GenericUpgradesModel>();
        model.characterUpgradesModel->upgradeGoldCost = gold;
        model.characterUpgradesModel->upgradeShardCost = shards;
        return CME::GetMaxLevel(&model);
    };
    EXPECT_EQ(maxLevel(&curves.five, &curves.three), 3);
    EXPECT_EQ(maxLevel(&curves.three, &curves.five), 3);
    EXPECT_EQ(maxLevel(&curves.one, &curves.one), 1);
    EXPECT_EQ(maxLevel(&curves.five, nullptr), 1);
    EXPECT_EQ(maxLevel(nullptr, nullptr), 1);

    CharacterModel bare;  // no stats, no upgrades
    std::int32_t value = -1;
    EXPECT_FALSE(CME::TryGetStatValue(&bare, CharacterStatEnum::Power, 1, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(CME::GetStatsValues(&bare, 1).size(), 3u);
    EXPECT_EQ(CME::GetMaxLevel(&bare), 1);
    EXPECT_EQ(CME::GetMaxLevel(nullptr), 1);
    std::vector<CurrencyValue> cost;
    EXPECT_FALSE(CME::TryGetUpgradeCost(&bare, 2, nullptr, cost));
    EXPECT_FALSE(CME::TryGetUpgradeCost(nullptr, 2, nullptr, cost));
}

// Above level 1 a character counts as unlocked whatever else is true, even without a model. At
// level 1 it must be unlocked by default or have at least one shard of its own currency; an entry
// holding 0 is not enough, and neither is other currency.
TEST_F(CharacterHelpersTest, UnlockingByLevelDefaultAndShards) {
    struct Case {
        const char* name;
        CharacterSave save;
        InventoryProfile inventory;
        bool unlocked;
    };
    const Case cases[] = {
        {"level 1, locked by default, no shards", {"Kim", 1}, Inventory({{"Currency_Gold", 999}}), false},
        {"level 1, shard currency held at 0", {"Kim", 1}, Inventory({{"Shard_Kim", 0}}), false},
        {"level 1, one shard", {"Kim", 1}, Inventory({{"Shard_Kim", 1}}), true},
        {"level 2 whatever the shards", {"Kim", 2}, Inventory({}), true},
        {"unlocked by default", {"Leo", 1}, Inventory({}), true},
        {"unknown character at level 1", {"Ghost", 1}, Inventory({{"Shard_Kim", 5}}), false},
        {"unknown character above level 1", {"Ghost", 2}, Inventory({}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSE::IsUnlocked(&c.save, config.get(), &c.inventory), c.unlocked);
    }
    EXPECT_FALSE(CSE::IsUnlocked(nullptr, config.get(), nullptr));
}

// Checks the answers for one save at each kind of level: below the first, along the curve, at the
// cap and beyond it.
TEST_F(CharacterHelpersTest, NextUpgradeAlongTheLevels) {
    struct Case {
        std::int32_t level;
        bool atMax;
        const char* cost;
        std::int32_t gold;
        std::int32_t shards;
        std::int32_t power;
    };
    // The price is that of the next level, so level 1 shows 100 gold and 10 shards. Level 0 is
    // below the cap but has no price, because the curves hold none for level 1. Power does not
    // stop at the cap of 3: its own curve still gives 53 at level 4. At kMax the next level must
    // not be computed at all.
    const Case cases[] = {
        {1, false, "Currency_Gold 100, Shard_Kim 10", 100, 10, 40},
        {2, false, "Currency_Gold 200, Shard_Kim 20", 200, 20, 44},
        {3, true, "none", 0, 0, 48},    // the last level
        {4, true, "none", 0, 0, 53},    // past the last level
        {kMax, true, "none", 0, 0, 0},  // no level after it
        {0, false, "none", 0, 0, 0},    // the curves have no level 1 cost
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const CharacterSave save{"Kim", c.level};
        EXPECT_EQ(CSE::IsAtMaxLevel(&save, config.get()), c.atMax);
        EXPECT_EQ(CostText(CSE::GetCharacterUpgradeCost(&save, config.get())), c.cost);
        EXPECT_EQ(CSE::GetNextUpgradeGoldCost(&save, config.get()), c.gold);
        EXPECT_EQ(CSE::GetNextUpgradeShardCost(&save, config.get()), c.shards);
        EXPECT_EQ(CSE::Power(&save, config.get()), c.power);
        EXPECT_EQ(CSE::GetLevel(&save), c.level);
    }
    const CharacterSave ghost{"Ghost", 1};
    // Since it counts as being at the cap, a character without a model is never offered an
    // upgrade.
    EXPECT_TRUE(CSE::IsAtMaxLevel(&ghost, config.get())) << "no model counts as finished";
    EXPECT_FALSE(CSE::GetCharacterUpgradeCost(&ghost, config.get()).has_value());
    EXPECT_EQ(CSE::GetNextUpgradeGoldCost(&ghost, config.get()), 0);
    EXPECT_EQ(CSE::Accuracy(&ghost, config.get()), 0);
    EXPECT_EQ(CSE::GetLevel(nullptr), 0);
    const CharacterSave kimTwo{"Kim", 2};
    EXPECT_EQ(CSE::Accuracy(&kimTwo, config.get()), 20);
    EXPECT_EQ(CSE::Curvature(&kimTwo, config.get()), 20);
    EXPECT_EQ(CSE::Power(&kimTwo, nullptr), 0);
}

// Separates "owns nothing" from "owns only locked characters": the first gives no list at all, the
// second an empty one.
TEST_F(CharacterHelpersTest, UnlockedCharacterIdsInProfileOrder) {
    GameProfile profile;
    EXPECT_FALSE(CharactersProfileExtensions::GetUnlockedCharacterIds(&profile, config.get()).has_value())
        << "no character owned";
    EXPECT_FALSE(CharactersProfileExtensions::GetUnlockedCharacterIds(nullptr, config.get()).has_value());

    // The order of insertion is deliberately not alphabetical, so a sorted result would fail. Leo
    // is unlocked by default and Ghost by its level of 3, while Kim at level 1 still needs a
    // shard.
    profile.charactersProfile.charactersDict.insert_or_assign("Leo", CharacterSave{"Leo", 1});
    profile.charactersProfile.charactersDict.insert_or_assign("Kim", CharacterSave{"Kim", 1});
    profile.charactersProfile.charactersDict.insert_or_assign("Ghost", CharacterSave{"Ghost", 3});
    auto ids = CharactersProfileExtensions::GetUnlockedCharacterIds(&profile, config.get());
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(*ids, (std::vector<std::string>{"Leo", "Ghost"}));

    profile.inventoryProfile = Inventory({{"Shard_Kim", 1}});
    ids = CharactersProfileExtensions::GetUnlockedCharacterIds(&profile, config.get());
    // With one shard, Kim appears between the other two, at her place in the profile, and not at
    // the end.
    EXPECT_EQ(*ids, (std::vector<std::string>{"Leo", "Kim", "Ghost"}));

    GameProfile allLocked;
    allLocked.charactersProfile.charactersDict.insert_or_assign("Kim", CharacterSave{"Kim", 1});
    ids = CharactersProfileExtensions::GetUnlockedCharacterIds(&allLocked, config.get());
    ASSERT_TRUE(ids.has_value()) << "owned but locked is an empty list, not none";
    EXPECT_TRUE(ids->empty());
}

class GearHelpersTest : public ::testing::Test {
protected:
    std::shared_ptr<PublicGameConfig> config = MakeConfig();
    // Both pointers lead into the configuration above and stay valid only as long as it lives and
    // its dictionary keeps these entries.
    const GearModel* starter = &config->gearConfig->gearModelsDict.at("Item_Gear_Ball_Starter");
    const GearModel* comet = &config->gearConfig->gearModelsDict.at("Ball_Comet");
};

// Gear differs from characters here: a stat without a curve succeeds with 0, while a character
// model without stats returns false. A curve that exists but lacks the level still fails for both.
TEST_F(GearHelpersTest, AStatWithoutACurveReadsAsZero) {
    std::int32_t value = -1;
    EXPECT_TRUE(GSE::TryGetStatValue(starter, CharacterStatEnum::Accuracy, 1, value)) << "no accuracy curve";
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(GSE::TryGetStatValue(starter, CharacterStatEnum::Power, 2, value));
    EXPECT_EQ(value, 44);
    EXPECT_FALSE(GSE::TryGetStatValue(comet, CharacterStatEnum::Power, 4, value))
        << "a curve without the level";
    EXPECT_FALSE(GSE::TryGetStatValue(nullptr, CharacterStatEnum::Power, 1, value));
    EXPECT_THROW(GSE::TryGetStatValue(comet, static_cast<CharacterStatEnum>(0), 1, value), std::logic_error);

    const auto stats = GSE::GetStatsValues(starter, 1);
    EXPECT_EQ(stats.at(CharacterStatEnum::Power), 40);
    EXPECT_EQ(stats.at(CharacterStatEnum::Curvature), 0);
}

// A starter item is unlocked at level 1 with nothing in the inventory; other gear needs level 2 or
// a shard of its own currency. Gear that the configuration does not know stays locked at level 1.
TEST_F(GearHelpersTest, StarterItemsAreAlwaysUnlocked) {
    EXPECT_TRUE(GSE::IsStarterItem(starter, config.get()));
    EXPECT_FALSE(GSE::IsStarterItem(comet, config.get()));
    EXPECT_EQ(GSE::GetMaxLevel(starter), 1);
    EXPECT_EQ(GSE::GetMaxLevel(comet), 3);

    struct Case {
        const char* name;
        GearSave save;
        InventoryProfile inventory;
        bool unlocked;
    };
    const Case cases[] = {
        {"starter at level 1 with nothing held", {"Item_Gear_Ball_Starter", 1}, Inventory({}), true},
        {"level 1 without shards", {"Ball_Comet", 1}, Inventory({{"Currency_Gold", 10}}), false},
        {"level 1 with a shard", {"Ball_Comet", 1}, Inventory({{"Shard_Ball", 1}}), true},
        {"level 2", {"Ball_Comet", 2}, Inventory({}), true},
        {"unknown gear at level 1", {"Ghost", 1}, Inventory({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GSE::IsUnlocked(&c.save, config.get(), &c.inventory), c.unlocked);
    }

    // Without a none-currency in the configuration no item can be a starter item.
    PublicGameConfig noNone = *config;
    // The copy shares its parts with the fixture's configuration through pointers. The currencies
    // are therefore replaced by a new object; editing them in place would change the original as
    // well.
    noNone.currenciesConfig = std::make_shared<CurrenciesConfig>();
    noNone.currenciesConfig->dict.insert_or_assign("Currency_Gold", CurrencyType::Generic);
    const GearSave starterSave{"Item_Gear_Ball_Starter", 1};
    EXPECT_FALSE(GSE::IsStarterItem(&starterSave, &noNone));
    const InventoryProfile nothing;
    // Without its starter status, the item falls back to the ordinary rule: level 1 and no shards
    // means locked.
    EXPECT_FALSE(GSE::IsUnlocked(&starterSave, &noNone, &nothing));
}

TEST_F(GearHelpersTest, NextCostIgnoresTheCapButTheShortcutsDoNot) {
    struct Case {
        std::int32_t level;
        const char* nextCost;
        std::int32_t gold;
        std::int32_t shards;
    };
    // Ball_Comet has a cap of 3, so level 2 is the last with a price. Here the cap and the end of
    // the shard curve coincide, so this table cannot tell the two rules apart; the model built
    // below can.
    const Case cases[] = {
        {1, "Currency_Gold 100, Shard_Ball 10", 100, 10},
        {2, "Currency_Gold 200, Shard_Ball 20", 200, 20},
        {3, "none", 0, 0},  // the cap, and the shard curve ends there
        {4, "none", 0, 0},
        {kMax, "none", 0, 0},  // no level after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const GearSave save{"Ball_Comet", c.level};
        EXPECT_EQ(CostText(GSE::GetNextUpgradeCost(&save, config.get())), c.nextCost);
        EXPECT_EQ(GSE::GetNextUpgradeGoldCost(&save, config.get()), c.gold);
        EXPECT_EQ(GSE::GetNextUpgradeShardCost(&save, config.get()), c.shards);
    }

    // Cost curves that declare one level but hold a price for level 2: the cap is 1, the next cost is still
    // given (the gear rule), while the shortcuts and the character rule stop at the cap.
    LooseCurves curves;
    PublicGameConfig loose = *config;
    // Copies the gear configuration itself, so the changes to the model below do not reach the
    // fixture's.
    loose.gearConfig = std::make_shared<GearConfig>(*config->gearConfig);
    GearModel& model = loose.gearConfig->gearModelsDict.at("Ball_Comet");
    // Copied models still share their upgrades object, so a new one is put in before its curves
    // are set.
    model.gearUpgradesModel = std::make_shared<GenericUpgradesModel>();
    model.gearUpgradesModel->upgradeGoldCost = &curves.capped;
    model.gearUpgradesModel->upgradeShardCost = &curves.capped;
    const GearSave levelOne{"Ball_Comet", 1};
    EXPECT_TRUE(GSE::IsAtMaxLevel(&levelOne, &loose));
    // Both costs point to the same curve, whose value for level 2 is 7, hence 7 of each currency.
    // The declared count of 1 sets the cap but does not hide this price.
    EXPECT_EQ(CostText(GSE::GetNextUpgradeCost(&levelOne, &loose)), "Currency_Gold 7, Shard_Ball 7");
    EXPECT_EQ(GSE::GetNextUpgradeGoldCost(&levelOne, &loose), 0);
    EXPECT_EQ(GSE::GetNextUpgradeShardCost(&levelOne, &loose), 0);

    PublicGameConfig looseCharacters = *config;
    looseCharacters.charactersConfig = std::make_shared<CharactersConfig>(*config->charactersConfig);
    CharacterModel& kim = looseCharacters.charactersConfig->characterModelsDict.at("Kim");
    // Kim gets the same upgrades object as the gear, so the different answer below comes from the
    // rule and not from the data.
    kim.characterUpgradesModel = model.gearUpgradesModel;
    const CharacterSave kimOne{"Kim", 1};
    EXPECT_FALSE(CSE::GetCharacterUpgradeCost(&kimOne, &looseCharacters).has_value());

    model.gearUpgradesModel->upgradeShardCost = nullptr;  // a missing cost curve: cap 1 and no cost
    EXPECT_EQ(GSE::GetMaxLevel(&model), 1);
    EXPECT_FALSE(GSE::GetNextUpgradeCost(&levelOne, &loose).has_value());
    std::vector<CurrencyValue> cost;
    // Asking for level 2 directly fails as well, although the gold curve still has a value for it:
    // both curves are required.
    EXPECT_FALSE(GSE::TryGetUpgradeCost(&model, 2, &loose, cost));

    const GearSave ghost{"Ghost", 1};
    EXPECT_FALSE(GSE::GetNextUpgradeCost(&ghost, config.get()).has_value());
    // As with characters, gear without a model counts as being at the cap, has no price and reads
    // 0 for its stats.
    EXPECT_TRUE(GSE::IsAtMaxLevel(&ghost, config.get()));
    EXPECT_EQ(GSE::Power(&ghost, config.get()), 0);
    const GearSave cometTwo{"Ball_Comet", 2};
    EXPECT_EQ(GSE::Power(&cometTwo, config.get()), 20);
    EXPECT_EQ(GSE::Curvature(&cometTwo, config.get()), 20);
}
