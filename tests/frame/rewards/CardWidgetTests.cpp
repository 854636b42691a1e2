/*
 * Checks what gear cards, their progress bar and the currency pile display for given data. The
 * gear fixture starts from shared reward data and adds a second item that cannot be upgraded, and
 * a table of cases then combines item, save and shards held. Each case loads one card and compares
 * which parts are active, since hidden parts stay in place as inactive objects. The currency pile
 * test builds its own small scene and needs no reward data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "frame/ui/rewards/GenericCurrencyUI.h"

namespace rewardstest {
namespace {

using UI::CharacterMenu::CharacterMenuLoadoutProgresBar;

// The fixture's Ball_Comet (rare, 10 shards to level 2), and a starter ball paid in the none-currency with a
// single level.
class GearCardTest : public RewardsWorld {
protected:
    GearCardTest() {
        // This is a copy, so the changes below leave the Ball_Comet entry as it was. The changed
        // copy is then stored under its own id.
        Models::GearModel starter = data.config->gearConfig->gearModelsDict.at("Ball_Comet");
        starter.gearId = "Ball_Starter";
        starter.currencyId = "Currency_None";
        // Without an upgrades model there is nothing to level up to, which makes the card hide
        // both the progress bar and the bottom bar.
        starter.gearUpgradesModel.reset();
        data.config->gearConfig->gearModelsDict.insert_or_assign(starter.gearId, starter);
    }
    // A missing object counts as inactive, so a frame without that part does not crash the check.
    static bool Active(const engine::GameObject* go) { return go != nullptr && go->activeSelf(); }
    FixtureRewardData data;
};

struct GearCardCase {
    std::string name;
    std::string gearId;
    bool withSave;
    int shardsHeld;
    bool barShown;
    bool bottomBarShown;
    std::string progress;  // when the bar shows
};

// Only the first row meets all the conditions for the bar: a save, shards in hand and an
// upgradable item. The next two rows each take one condition away and keep the bottom bar, while
// the starter item loses that too.
const GearCardCase kGearCards[] = {
    {"OwnedWithShards", "Ball_Comet", true, 5, true, true, "5/10"},
    {"LockedWithoutShards", "Ball_Comet", true, 0, false, true, ""},
    {"NoSave", "Ball_Comet", false, 5, false, true, ""},
    {"StarterItem", "Ball_Starter", true, 0, false, false, ""},
};

class GearCardCases : public GearCardTest, public ::testing::WithParamInterface<GearCardCase> {};

TEST_P(GearCardCases, TheBarShowsOnlyForAnUnlockedUpgradableItem) {
    const GearCardCase& c = GetParam();
    data.Hold("Shard_Ball", c.shardsHeld);
    auto* card = Spawn<GearCardUI>(names::kGearWithLevelCard);
    ASSERT_NE(card, nullptr);
    Models::GearSave save{c.gearId, 1};
    BaseCardUI::Options options;
    options.showTitle = false;
    // A null save stands for a player who does not own the item.
    card->LoadGearSave(c.withSave ? &save : nullptr, data.config->gearConfig->gearModelsDict.at(c.gearId),
                       options);
    CharacterMenuLoadoutProgresBar* bar = card->progressBar.Get();
    EXPECT_EQ(bar->gameObject()->activeSelf(), c.barShown);
    if (c.barShown) {
        EXPECT_EQ(bar->levelLabel->text(), "1");
        EXPECT_EQ(bar->progressLabel->text(), c.progress);
        // The value is fixed because the only row that shows the bar holds 5 of 10 shards. A new
        // row with another ratio would need its own expected value.
        EXPECT_FLOAT_EQ(bar->slider->value(), 0.5f);
    }
    EXPECT_FALSE(card->titleContainer->gameObject()->activeSelf());
    // Index 1 is the rare frame, which matches the rarity of Ball_Comet and of the starter copied
    // from it.
    const RarityFrame& blue = card->rarityFrame->frames.at(1);
    EXPECT_TRUE(Active(blue.container.Get())) << "the rare frame";
    EXPECT_EQ(Active(blue.bottomBarContainer.Get()), c.bottomBarShown);
}
INSTANTIATE_TEST_SUITE_P(Items, GearCardCases, ::testing::ValuesIn(kGearCards),
                         [](const auto& info) { return info.param.name; });

TEST_F(GearCardTest, OnlyTheLevelHidesTheRestAndTheLevelSwellsAndSettles) {
    auto* card = Spawn<GearCardUI>(names::kGearWithLevelCard);
    CharacterMenuLoadoutProgresBar* bar = card->progressBar.Get();
    // Loads the full details first, so that LoadOnlyLevel has a progress label and slider to hide.
    bar->LoadDetails(3, 5, 10);
    bar->LoadOnlyLevel(4);
    EXPECT_EQ(bar->levelLabel->text(), "4");
    EXPECT_FALSE(bar->progressLabel->gameObject()->activeSelf());
    EXPECT_FALSE(bar->slider->gameObject()->activeSelf());
    EXPECT_FALSE(bar->maxLevelContainer->activeSelf());

    bar->AnimateLevel(0.1f);
    // The label's scale must reach about 1.2 after two frames and be back at 1.0 after six more.
    // The frame counts fit the 0.1 passed here, so change them together.
    harness.Step();
    harness.Step();
    EXPECT_NEAR(bar->levelLabel->transform()->localScale().x, 1.2f, 0.01f);
    for (int i = 0; i < 6; ++i) harness.Step();
    EXPECT_NEAR(bar->levelLabel->transform()->localScale().x, 1.0f, 0.001f);
}

TEST(GenericCurrencyPile, ShowsThePileOfItsCurrencyOnly) {
    engine::testing::Harness harness;
    BuildScope scope;
    auto* pile = Element("Pile")->AddComponent<GenericCurrencyUI>();
    pile->gemsPile = Element("Gems", pile->transform());
    pile->goldPile = Element("Gold", pile->transform());
    const struct {
        const char* id;
        bool gems, gold;
    } kCases[] = {
        {"Currency_Gold", false, true}, {"Currency_Gems", true, false}, {"Shard_Ball", false, false}};
    // The same pile is loaded again for every case, so each load must also hide what the last one
    // showed: gems replace gold, and the shard then hides both.
    for (const auto& c : kCases) {
        pile->LoadCurrency(c.id);
        EXPECT_EQ(pile->gemsPile->activeSelf(), c.gems) << c.id;
        EXPECT_EQ(pile->goldPile->activeSelf(), c.gold) << c.id;
    }
}

}  // namespace
}  // namespace rewardstest
