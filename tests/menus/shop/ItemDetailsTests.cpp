/*
 * Checks the block that shows an item's name, description, rarity frame, maximum level and card,
 * for gear and for characters. The fixture builds the block from bare elements and wires its
 * fields by hand, so a test needs no menu: it loads a model or a card and reads labels and active
 * flags back. Models come from the fixture's configuration, which the constructor extends before
 * the block is built.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/rewards/CharacterCardUI.h"
#include "frame/ui/rewards/GearCardUI.h"
#include "menus/gear/CharacterMenuGearRarityTag.h"
#include "menus/gear/GenericItemAndStatsUI.h"

namespace rewardstest {
namespace {

// The block with its labels, a two-frame rarity tag and a card parent, over the fixture configuration, with
// a starter ball beside Ball_Comet.
class ItemDetailsTest : public RewardsWorld {
protected:
    ItemDetailsTest() {
        LoadTexts({{"Ball_Comet_NAME", "Comet"},
                   {"Ball_Comet_DESCRIPTION", "Fast"},
                   {"Kim_NAME", "Kim"},
                   {"Kim_BACKSTORY", "From afar"}});
        // A copy, so the edits below leave Ball_Comet as it was. The two models then differ in id,
        // currency and upgrades alone, and a different display for the starter has to come from
        // one of these.
        Models::GearModel starter = data.config->gearConfig->gearModelsDict.at("Ball_Comet");
        starter.gearId = "Ball_Starter";
        starter.currencyId = "Currency_None";
        starter.gearUpgradesModel.reset();
        data.config->gearConfig->gearModelsDict.insert_or_assign(starter.gearId, starter);

        BuildScope scope;
        engine::GameObject* root = Element("Details", canvas->transform());
        block = root->AddComponent<GenericItemAndStatsUI>();
        block->itemNameLabel = LabelElement("Name", root->transform());
        block->itemDescriptionLabel = LabelElement("Description", root->transform());
        block->maxLevelLabelTextContainer = Element("Max", root->transform());
        block->maxLevelLabelText = LabelElement("MaxText", block->maxLevelLabelTextContainer->transform());
        auto* tag = Element("Tag", root->transform())->AddComponent<CharacterMenuGearRarityTag>();
        // The order matters: Rare is frame 0 and Epic is frame 1, and TagFrames reports them in
        // that order. Each frame lists a gear and a character rarity id, so one frame serves both
        // kinds of item.
        tag->frames.push_back(
            {{"Rarity_Rare_Gear", "Rarity_Rare_Character"}, Element("Rare", tag->transform())});
        tag->frames.push_back(
            {{"Rarity_Epic_Gear", "Rarity_Epic_Character"}, Element("Epic", tag->transform())});
        block->rarityTag = tag;
        block->cardUIContainer = Element("Card", root->transform())->transform();
    }
    const Models::GearModel& Gear(const std::string& id) const {
        return data.config->gearConfig->gearModelsDict.at(id);
    }
    // One flag per frame in list order, so {true, false} proves both that Rare is shown and that
    // Epic is hidden.
    std::vector<bool> TagFrames() const {
        std::vector<bool> shown;
        for (const auto& frame : block->rarityTag->frames) shown.push_back(frame.container->activeSelf());
        return shown;
    }
    FixtureRewardData data;
    GenericItemAndStatsUI* block = nullptr;
};

TEST_F(ItemDetailsTest, GearShowsItsTextsRarityAndMaxLevelUnlessItIsAStarter) {
    block->LoadGearDetails(nullptr, Gear("Ball_Comet"));
    EXPECT_EQ(block->itemNameLabel->text(), "Comet");
    EXPECT_EQ(block->itemDescriptionLabel->text(), "Fast");
    EXPECT_TRUE(block->maxLevelLabelTextContainer->activeSelf());
    EXPECT_EQ(block->maxLevelLabelText->text(), "3");
    EXPECT_EQ(TagFrames(), (std::vector<bool>{true, false}));

    // Loaded into the same block, where the gear before left the maximum level shown: the load has
    // to switch it off itself.
    block->LoadGearDetails(nullptr, Gear("Ball_Starter"));
    EXPECT_FALSE(block->maxLevelLabelTextContainer->activeSelf());
}

TEST_F(ItemDetailsTest, ACharacterAlwaysShowsItsMaxLevelAndAnUnlistedRarityHidesEveryFrame) {
    const auto& kim = data.config->charactersConfig->characterModelsDict.at("Kim");
    block->LoadCharacterDetails(nullptr, kim);
    EXPECT_EQ(block->itemNameLabel->text(), "Kim");
    EXPECT_EQ(block->itemDescriptionLabel->text(), "From afar");
    EXPECT_TRUE(block->maxLevelLabelTextContainer->activeSelf());
    // Kim matches through the second id of the second frame, Rarity_Epic_Character.
    EXPECT_EQ(TagFrames(), (std::vector<bool>{false, true}));

    // The Epic frame is still shown from Kim here, so an unlisted id must hide it and not merely
    // skip the update.
    block->rarityTag->LoadRarity("Rarity_Mythic");
    EXPECT_EQ(TagFrames(), (std::vector<bool>{false, false}));
}

TEST_F(ItemDetailsTest, ASecondCardReplacesTheFirstAndAWrongTypeGivesNone) {
    GearCardUI* first = block->LoadItemCard<GearCardUI>(CardType::Gear, true);
    ASSERT_NE(first, nullptr);
    // Taken while the card is alive. The raw pointer could not be asked about a destroyed object,
    // whereas the reference turns false.
    engine::Ref<GearCardUI> firstRef(first);
    GearCardUI* second = block->LoadItemCard<GearCardUI>(CardType::Gear, true);
    ASSERT_NE(second, nullptr);
    harness.Step();
    EXPECT_FALSE(firstRef) << "the first card is destroyed";
    EXPECT_EQ(block->cardUIContainer->childCount(), 1);
    // A gear card is requested as a CharacterCardUI, so the type asked for does not fit the card
    // made and the result is null.
    EXPECT_EQ(block->LoadItemCard<CharacterCardUI>(CardType::Gear, true), nullptr);
}

}  // namespace
}  // namespace rewardstest
