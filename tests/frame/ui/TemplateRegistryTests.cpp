/*
 * Fills a UI prefab registry with small made-up tables and checks what each lookup returns for
 * known, unknown and out-of-range keys. The fixture builds the registry and its asset objects in
 * code; lookups then go from the registry through the asset to a template name or a sprite. Some
 * assets copy their list into a map in OnEnable, and until that has run their lookups find
 * nothing. The fixture enables the bag and rarity assets but leaves gear and offer backgrounds for
 * the tests to enable. A failed lookup gives an empty result or a configured default.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "frame/ui/UIPrefabsReferenceManager.h"

namespace {

using RarityType = UIPrefabsReferenceManager::RarityType;

// Makes a rarity type from its raw number, so tests can also pass values such as 400 for which no
// card exists.
RarityType Rarity(std::int32_t value) {
    return static_cast<RarityType>(value);
}

// Gives each test a newly filled registry, so one test may clear a list or enable an asset without
// affecting the next.
class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        // Safe to do here because the harness is a member and so is constructed before this body
        // runs.
        registry = engine::GameObject::Create("UIPrefabsReferenceManager")
                       ->AddComponent<UIPrefabsReferenceManager>();
        registry->currencyCard = "currency";
        registry->characterCard = "character";
        registry->smallCharacterCard = "smallCharacter";
        registry->characterWithLevelCard = "characterLevel";
        registry->gearCard = "gear";
        registry->gearWithLevelCard = "gearLevel";
        registry->bagCard = "bag";
        registry->rarityCard = "rarity";
        registry->itemCountLayouts = {"one", "two", "three"};

        auto piles = std::make_shared<BagRewardCurrencyPrefabs>();
        // Thresholds, piles and icons are matched by position. An amount belongs to the last
        // threshold it reaches: 499 reaches 100 but not 500, so it takes entry 0, coins_small.
        piles->coinAmounts = {100, 500, 1000};
        piles->coinsPiles = {"coins_small", "coins_medium", "coins_large"};
        piles->coinIcons = {{"c1", 1, 1}, {"c2", 1, 1}, {"c3", 1, 1}};
        piles->gemAmounts = {0, 50};
        piles->gemsPiles = {"gems_small", "gems_large"};
        // Tickets have no thresholds: the first entry is for a single ticket and the second for
        // more.
        piles->ticketObjects = {"ticket_one", "ticket_many"};
        registry->shopCurrencyPrefabs = piles;

        auto characters = std::make_shared<CharacterUIData>();
        // Values are positional, in the order preview, portrait, loadout, reward, small reward,
        // offer. Each text names its own view, so a getter that reads the wrong field is caught.
        characters->Characters["striker"] = {"preview", "portrait",    "loadout",
                                             "reward",  "smallReward", "offer"};
        characters->EmptyCharacterRewardPrefab = "emptyReward";
        registry->characterUIData = characters;

        auto gear = std::make_shared<GearItemRefs>();
        // Not enabled here on purpose: the gear test first checks that the lookup is empty and
        // then calls OnEnable itself.
        gear->itemRefs = {{"boots", {"boots_icon", 1, 1}, "boots_ui"}};
        registry->gearItemRefs = gear;

        auto bags = std::make_shared<BagUIRefs>();
        // The second bag is listed with an empty icon, which lets a test tell that case from a bag
        // that is not listed at all.
        bags->itemRefs = {{"bag_gold", "bag_gold_3d", {"bag_gold_icon", 1, 1}},
                          {"bag_wood", "bag_wood_3d", {}}};
        bags->defaultBagId = "bag_gold";
        bags->bagUIPrefab = "bag_tile";
        // Called by hand after the list is filled, because the map is built from the list as it
        // stands at that moment.
        bags->OnEnable();
        registry->bagUIPrefabs = bags;

        auto rarity = std::make_shared<RarityIconUIRefs>();
        rarity->defaultIcon = {"rarity_default", 1, 1};
        rarity->itemRefs = {{"Rarity_Epic", {"rarity_epic", 1, 1}}};
        rarity->OnEnable();
        registry->rarityIconUIRefs = rarity;

        auto offers = std::make_shared<SpecialOffersBackgroundRefs>();
        offers->itemRefs = {{"summer", {"bg_summer", 1, 1}}};
        registry->specialOfferBGs = offers;
    }

    engine::testing::Harness harness;
    // Belongs to the game object it was added to, so the fixture does not delete it.
    UIPrefabsReferenceManager* registry = nullptr;
};

// The item count is turned into a place in the list and kept within it: 2 gives the second entry,
// 7 is held at the third, and 0 or -3 at the first. An empty list has no entry to fall back on, so
// it needs a case of its own.
TEST_F(RegistryTest, ShopItemLayoutIsLimitedToTheList) {
    EXPECT_EQ(registry->GetShopItemLayout(0), "one");
    EXPECT_EQ(registry->GetShopItemLayout(1), "one");
    EXPECT_EQ(registry->GetShopItemLayout(2), "two");
    EXPECT_EQ(registry->GetShopItemLayout(7), "three");
    EXPECT_EQ(registry->GetShopItemLayout(-3), "one");
    registry->itemCountLayouts.clear();
    EXPECT_EQ(registry->GetShopItemLayout(2), "") << "no layouts: none, not a crash";
}

// The flag asks for the card that shows a level, and character and gear each have two templates to
// choose from. A type outside the known ones gives an empty name.
TEST_F(RegistryTest, CardsByCardType) {
    EXPECT_EQ(registry->GetUICard(CardType::Currency, true), "currency");
    EXPECT_EQ(registry->GetUICard(CardType::Character, true), "characterLevel");
    EXPECT_EQ(registry->GetUICard(CardType::Character, false), "character");
    EXPECT_EQ(registry->GetUICard(CardType::Gear, true), "gearLevel");
    EXPECT_EQ(registry->GetUICard(CardType::Gear, false), "gear");
    EXPECT_EQ(registry->GetUICard(CardType::Bag, false), "bag");
    EXPECT_EQ(registry->GetUICard(CardType::Rarity, false), "rarity");
    EXPECT_EQ(registry->GetUICard(static_cast<CardType>(9), false), "");
}

// The first flag asks for the level card and the second for the small one. For characters small
// wins: with both set, the result is smallCharacter and not characterLevel.
TEST_F(RegistryTest, CardsByRarityType) {
    EXPECT_EQ(registry->GetUICard(Rarity(100), true, true), "smallCharacter");
    EXPECT_EQ(registry->GetUICard(Rarity(100), true, false), "characterLevel");
    EXPECT_EQ(registry->GetUICard(Rarity(100), false, false), "character");
    EXPECT_EQ(registry->GetUICard(Rarity(200), true, true), "gearLevel") << "small is not looked at for gear";
    EXPECT_EQ(registry->GetUICard(Rarity(200), false, true), "gear");
    EXPECT_EQ(registry->GetUICard(Rarity(300), false, false), "currency");
    EXPECT_EQ(registry->GetUICard(Rarity(400), false, false), "");
}

// One currency id and amount with the pile they must give. An empty pile means that no template is
// expected.
struct PileCase {
    const char* currency;
    int amount;
    const char* pile;
};

// Runs each row against the tables set up by the registry fixture.
class PileTest : public RegistryTest, public ::testing::WithParamInterface<PileCase> {};

TEST_P(PileTest, AmountPicksItsBracketsPile) {
    const PileCase& c = GetParam();
    EXPECT_EQ(registry->GetCurrencyIconPrefab(c.currency, c.amount), c.pile);
}

// The rows sit on both sides of each threshold, such as 499 and 500. Gold below 100 gets the
// largest pile, whereas gems start at threshold 0, so 0 gems still fall into the first bracket.
// Ids without a pile give an empty name.
INSTANTIATE_TEST_SUITE_P(
    Registry, PileTest,
    ::testing::Values(
        PileCase{"Currency_Gold", 0, "coins_large"},  // below the first threshold
        PileCase{"Currency_Gold", 100, "coins_small"}, PileCase{"Currency_Gold", 499, "coins_small"},
        PileCase{"Currency_Gold", 500, "coins_medium"}, PileCase{"Currency_Gold", 1000, "coins_large"},
        PileCase{"Currency_Gold", 50000, "coins_large"}, PileCase{"Currency_Gems", 0, "gems_small"},
        PileCase{"Currency_Gems", 49, "gems_small"}, PileCase{"Currency_Gems", 50, "gems_large"},
        PileCase{"Currency_Tournament_Ticket", 1, "ticket_one"},
        PileCase{"Currency_Tournament_Ticket", 2, "ticket_many"}, PileCase{"Currency_None", 10, ""},
        PileCase{"Shard_striker", 10, ""}));

TEST_F(RegistryTest, CurrencyIconsFollowTheSameBrackets) {
    // 600 reaches 500 but not 1000, so it takes entry 1, icon c2. 5 is below the first threshold
    // and takes the last icon, as the piles do.
    EXPECT_EQ(registry->shopCurrencyPrefabs->GetCoinSprite(600).id, "c2");
    EXPECT_EQ(registry->shopCurrencyPrefabs->GetCoinSprite(5).id, "c3");
    EXPECT_TRUE(registry->shopCurrencyPrefabs->GetGemSprite(5).empty()) << "no gem icons configured";
}

TEST_F(RegistryTest, CharacterViews) {
    EXPECT_EQ(registry->GetCharacterPreviewUIPrefab("striker"), "preview");
    EXPECT_EQ(registry->GetCharacterLoadoutUIPrefab("striker"), "loadout");
    EXPECT_EQ(registry->GetCharacterPortraitUIPrefab("striker"), "portrait");
    EXPECT_EQ(registry->GetCharacterSpecialOfferUIPrefab("striker"), "offer");
    EXPECT_EQ(registry->GetCharacterRewardUIPrefab("striker"), "reward");
    EXPECT_EQ(registry->GetCharacterSmallRewardUIPrefab("striker"), "smallReward");
    // A character that is not listed gets an empty name for portrait and offer, but the
    // placeholder template for both reward views.
    EXPECT_EQ(registry->GetCharacterPortraitUIPrefab("keeper"), "");
    EXPECT_EQ(registry->GetCharacterSpecialOfferUIPrefab("keeper"), "");
    EXPECT_EQ(registry->GetCharacterRewardUIPrefab("keeper"), "emptyReward") << "never none";
    EXPECT_EQ(registry->GetCharacterSmallRewardUIPrefab("keeper"), "emptyReward");
}

// The same lookup is made before and after OnEnable, so the second result can only come from the
// map that call fills.
TEST_F(RegistryTest, GearSpritesAndTemplatesNeedTheEnabledMaps) {
    EXPECT_TRUE(registry->GetGearSprite("boots").empty()) << "maps are filled only when the asset is enabled";
    registry->gearItemRefs->OnEnable();
    EXPECT_EQ(registry->GetGearSprite("boots").id, "boots_icon");
    EXPECT_EQ(registry->GetGearUIPrefab("boots"), "boots_ui");
    EXPECT_TRUE(registry->GetGearSprite("gloves").empty());
    EXPECT_EQ(registry->GetGearUIPrefab("gloves"), "");
}

// Three different misses end at the default bag's icon: an empty id, a bag listed without an icon,
// and an id that is not listed.
TEST_F(RegistryTest, BagIconsFallBackToTheDefaultBag) {
    EXPECT_EQ(registry->GetBagUIIcon("bag_gold").id, "bag_gold_icon");
    EXPECT_EQ(registry->GetBagUIIcon("").id, "bag_gold_icon");
    EXPECT_EQ(registry->GetBagUIIcon("bag_wood").id, "bag_gold_icon") << "listed without an icon";
    EXPECT_EQ(registry->GetBagUIIcon("bag_unknown").id, "bag_gold_icon");
    EXPECT_EQ(registry->GetBagUIPrefab(), "bag_tile");
}

// The two assets treat a miss differently: an unknown rarity gets the default icon, while an
// unknown offer background stays empty.
TEST_F(RegistryTest, RaritySpritesAndOfferBackgrounds) {
    EXPECT_EQ(registry->GetRaritySprite("Rarity_Epic").id, "rarity_epic");
    EXPECT_EQ(registry->GetRaritySprite("").id, "rarity_default");
    EXPECT_EQ(registry->GetRaritySprite("Rarity_Mythic").id, "rarity_default");
    EXPECT_TRUE(registry->GetSpecialOfferBackground("summer").empty()) << "map absent until enabled";
    registry->specialOfferBGs->OnEnable();
    EXPECT_EQ(registry->GetSpecialOfferBackground("summer").id, "bg_summer");
    EXPECT_TRUE(registry->GetSpecialOfferBackground("winter").empty());
}

// None of the shared asset pointers is set here, so each getter has to check its asset before
// using it. The character reward is empty too, since the placeholder is itself part of the absent
// asset.
TEST(RegistryWithoutAssetsTest, AnsweringWithoutConfigurationAssetsGivesNone) {
    engine::testing::Harness harness;
    auto* registry = engine::GameObject::Create("Registry")->AddComponent<UIPrefabsReferenceManager>();
    EXPECT_EQ(registry->GetCurrencyIconPrefab("Currency_Gold", 10), "");
    EXPECT_TRUE(registry->GetBagUIIcon("bag").empty());
    EXPECT_EQ(registry->GetCharacterRewardUIPrefab("striker"), "");
}

}  // namespace
