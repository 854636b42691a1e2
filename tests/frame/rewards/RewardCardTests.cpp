/*
 * Checks the rarity frames and the reward cards by building them in the RewardsWorld fixture and
 * reading back what they show. The frame tests call SelectRarity on a bare frame container, while
 * the card tests spawn a named prefab, load a currency value or a character save with options, and
 * read labels, sprites, active flags and children. Effects that need time, such as the removal of
 * replaced content or the movement of a bar, are read after the harness has been stepped. Tables
 * cover rules that depend on the input, and single tests cover sequences such as loading a card
 * twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Mask.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/rewards/CheatUiElement.h"

namespace rewardstest {
namespace {

using engine::GameObject;
using Models::CurrencyValue;
using Options = BaseCardUI::Options;

// Which frames show, as "colour:container/gradient/bottombar" with 1 for on.
std::vector<std::string> FrameStates(const RarityFrameContainer& frames) {
    std::vector<std::string> states;
    // Entries keep the order of the container's list, so comparing whole vectors checks the order
    // as well. The number is the enum value: a blue frame with its three parts on gives "2:111".
    // Only each object's own flag counts, not the state of its parents.
    for (const RarityFrame& f : frames.frames) {
        states.push_back(std::to_string(static_cast<int>(f.color)) + ":" +
                         (f.container->activeSelf() ? "1" : "0") +
                         (f.bgGradientContainer->activeSelf() ? "1" : "0") +
                         (f.bottomBarContainer->activeSelf() ? "1" : "0"));
    }
    return states;
}

class FrameTest : public RewardsWorld {
protected:
    // Without grey the list holds just blue and purple, which takes away the fallback entry. The
    // BuildScope lasts until the return, so the whole container is built inside it.
    RarityFrameContainer* Make(bool withGrey = true) {
        BuildScope scope;
        return BuildFrames(canvas->transform(), withGrey);
    }
};

// One SelectRarity call and the state of the three frames after it. byColour chooses the overload;
// when it is set, rarity is not passed on.
struct FrameCase {
    std::string name;
    std::string rarity;  // selected by name unless empty and byColour is set
    bool byColour = false;
    FrameColor colour = FrameColor::Grey;
    // Reaches the chosen frame only. The bars of the other frames keep the state they had.
    bool bottomBar = true;
    // When false, the container and gradient of the chosen frame go off as well, but its bottom
    // bar still follows bottomBar.
    bool frame = true;
    std::vector<std::string> expected;  // Grey, Blue, Purple
};

class FrameSelection : public FrameTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameSelection, OnlyTheChosenColourShows) {
    const FrameCase& c = GetParam();
    RarityFrameContainer* frames = Make();
    // Every bottom bar starts on, so the table also shows which ones are left alone.
    if (c.byColour)
        frames->SelectRarity(c.colour, c.bottomBar, c.frame);
    else
        frames->SelectRarity(c.rarity, c.bottomBar, c.frame);
    // Comparing all three entries also catches a frame that was left on by mistake, not just a
    // chosen one that failed to show.
    EXPECT_EQ(FrameStates(*frames), c.expected);
}

// Worked case: "Epic" chooses purple, so entry 3 turns container and gradient on and its bar off,
// "3:110", while grey and blue lose container and gradient but keep their bars, "0:001" and
// "2:001". A name that is not listed, an empty name and a colour without a frame of its own end at
// grey, so one frame is still chosen.
INSTANTIATE_TEST_SUITE_P(
    Rarities, FrameSelection,
    ::testing::Values(
        FrameCase{"RareGearIsBlue", "Rarity_Rare_Gear", false, {}, true, true, {"0:001", "2:111", "3:001"}},
        FrameCase{"EpicWithoutBottomBar", "Epic", false, {}, false, true, {"0:001", "2:001", "3:110"}},
        FrameCase{
            "HiddenFrameKeepsOnlyTheBottomBar", "Rare", false, {}, true, false, {"0:001", "2:001", "3:001"}},
        FrameCase{"UnlistedNameIsGrey", "Rarity_Mythic", false, {}, true, true, {"0:111", "2:001", "3:001"}},
        FrameCase{"EmptyNameIsGrey", "", false, {}, false, true, {"0:110", "2:001", "3:001"}},
        FrameCase{"ColourWithoutAFrameIsGrey",
                  "",
                  true,
                  FrameColor::Orange,
                  true,
                  true,
                  {"0:111", "2:001", "3:001"}},
        FrameCase{
            "ColourChosenDirectly", "", true, FrameColor::Purple, false, true, {"0:001", "2:001", "3:110"}}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Orange has no entry and there is no grey to fall back on, so nothing is switched on. The
// containers and gradients of the others still go off, while their bars stay on because no frame
// was chosen to receive the bar setting.
TEST_F(FrameTest, WithoutAGreyFrameAnUnknownColourSwitchesEveryFrameOff) {
    RarityFrameContainer* frames = Make(false);
    frames->SelectRarity(FrameColor::Orange, true, true);
    EXPECT_EQ(FrameStates(*frames), (std::vector<std::string>{"2:001", "3:001"}));
}

TEST_F(FrameTest, NoFramesNoChange) {
    RarityFrameContainer* frames = Make();
    // The copied entries still refer to the same frame objects. They are put back after the calls
    // so that FrameStates can read objects which SelectRarity could not reach through the empty
    // list. Both flags were false, so any object it did touch would no longer read 111.
    std::vector<RarityFrame> kept = frames->frames;
    frames->frames.clear();
    frames->SelectRarity("Rare", false, false);
    frames->SelectRarity(FrameColor::Blue, false, false);
    frames->frames = kept;
    EXPECT_EQ(FrameStates(*frames), (std::vector<std::string>{"0:111", "2:111", "3:111"}));
}

// --- cards

class CardTest : public RewardsWorld {};

// One bag value and what its card must show. In the table a value of 1 hides both the count and
// the bottom bar, and larger values show both.
struct BagCase {
    std::string name;
    std::string bagId;
    int value;
    bool showFrame;
    // Expected.
    std::string amount;  // empty: the amount container is off
    bool bottomBar;
    std::string titleText;
    std::string bagIcon;
};

class BagCards : public CardTest, public ::testing::WithParamInterface<BagCase> {};

TEST_P(BagCards, NameCountFrameAndTile) {
    const BagCase& c = GetParam();
    // The epic text is in mixed case while the card is expected to read "EPIC BAG", which shows
    // that this name is upper-cased. The rarity text "Rare" must come out unchanged. The texts are
    // loaded first so that the titles can be resolved during the card's load.
    LoadTexts({{"BAG_EPIC_NAME", "Epic bag"}, {"RARITY_RARE", "Rare"}});
    auto* card = Spawn<BagCardUI>(names::kBagCard);
    Options options;
    options.showFrame = c.showFrame;
    card->LoadCurrencyValue(CurrencyValue{c.bagId, c.value}, options);

    EXPECT_EQ(ActiveSelf(card->amountContainer), !c.amount.empty());
    // With the container off the label is not checked, so text left in a hidden label does not
    // matter here.
    if (!c.amount.empty()) {
        EXPECT_EQ(card->amountText->text(), c.amount);
    }
    // The first entry is the grey frame. Its container follows showFrame and its bar follows the
    // count, so the two are checked separately.
    const RarityFrame& grey = card->rarityFrame->frames[0];
    EXPECT_EQ(grey.bottomBarContainer->activeSelf(), c.bottomBar);
    EXPECT_EQ(grey.container->activeSelf(), c.showFrame);
    EXPECT_EQ(card->title->textCost->text(), c.titleText);
    // An assertion that stops the test, because the next lines go through child 0. One child also
    // means that the load did not add a second tile.
    ASSERT_EQ(card->contentContainer->childCount(), 1);
    auto* tile = card->contentContainer->GetChild(0)->gameObject()->GetComponent<BagShopUi>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->imageRef->sprite().id, c.bagIcon);
}

// Three rare bags give "x3" with the bar on, and one gives neither. Bag_Plain is drawn with the
// same default icon and empty title as the unknown bag, yet its count of 4 is still shown as "x4":
// the fallback replaces the picture and the name, not the amount.
INSTANTIATE_TEST_SUITE_P(
    Bags, BagCards,
    ::testing::Values(
        BagCase{"OneBagHidesTheCountAndTheBottomBar", "Bag_Rare", 1, true, "", false, "Rare",
                "bag_rare_icon"},
        BagCase{"ThreeBagsShowTheCountAndTheBottomBar", "Bag_Rare", 3, true, "x3", true, "Rare",
                "bag_rare_icon"},
        BagCase{"ALocalisedNameInUpperCase", "Bag_Epic", 2, false, "x2", true, "EPIC BAG", "bag_epic_icon"},
        // Not expected in the configuration: shown as the default bag without a name.
        BagCase{"UnknownBundleIsTheDefaultBag", "Bag_Missing", 1, true, "", false, "", "bag_rare_icon"},
        BagCase{"BundleWithoutDetailsIsTheDefaultBag", "Bag_Plain", 4, true, "x4", true, "",
                "bag_rare_icon"}),
    [](const ::testing::TestParamInfo<BagCase>& info) { return info.param.name; });

TEST_F(CardTest, ABagNamedByItsRarityShowsTheRarityTextById) {
    auto* card = Spawn<BagCardUI>(names::kBagCard);
    card->LoadCurrencyValue(CurrencyValue{"Bag_Rare", 1});
    // The title hands the text id to the label's LocalizedText instead of relying on a string
    // resolved at load time. No texts are loaded in this test, so the id itself is what gets
    // compared.
    auto* localized = card->title->textCost->gameObject()->GetComponent<LocalizedText>();
    EXPECT_TRUE(localized->useTextId);
    EXPECT_EQ(localized->textId, "RARITY_RARE");
}

TEST_F(CardTest, ACurrencyCardShowsTheAmountAsTitleAndThePileOfTheAmount) {
    auto* card = Spawn<CurrencyCardUI>(names::kCurrencyCard);
    card->LoadCurrencyValue(CurrencyValue{"Currency_Gold", 150});
    // The amount goes into the coins label of the title, a different label from textCost, which
    // the bag, gear and character cards use.
    EXPECT_EQ(card->title->textCoinsCost->text(), "150");
    EXPECT_TRUE(ActiveSelf(card->title->coinsCostContainer));
    ASSERT_EQ(card->contentContainer->childCount(), 1);
    EXPECT_EQ(card->contentContainer->GetChild(0)->gameObject()->name(), names::kCoinsMedium);
    // Grey frame with its bottom bar off, while the untouched bars of blue and purple stay on.
    EXPECT_EQ(FrameStates(*card->rarityFrame), (std::vector<std::string>{"0:110", "2:001", "3:001"}));

    // Loaded again, the card shows one pile: the new one.
    card->LoadCurrencyValue(CurrencyValue{"Currency_Gold", 5000}, Options{.showFrame = false});
    // The step lets the removal of the first pile take effect before the children are counted. 150
    // gold gave the medium pile and 5000 gives the large one, so the name below also tells which
    // of the two is left.
    harness.Step();
    ASSERT_EQ(card->contentContainer->childCount(), 1);
    EXPECT_EQ(card->contentContainer->GetChild(0)->gameObject()->name(), names::kCoinsLarge);
    EXPECT_FALSE(card->rarityFrame->frames[0].container->activeSelf());
}

TEST_F(CardTest, ARarityCardShowsTheCountAndItsIconWithoutTitle) {
    auto* card = Spawn<RarityCardUI>(names::kRarityCard);
    card->LoadCurrencyValue(CurrencyValue{"Rare", 4}, Options{.showFrame = false});
    EXPECT_FALSE(card->titleContainer->gameObject()->activeSelf());
    EXPECT_EQ(card->amountText->text(), "x4");
    // showFrame = false does not hide the frame of this card. The expected state is the full grey
    // frame, and not the blue one that the name "Rare" selects in the frame table.
    EXPECT_EQ(FrameStates(*card->rarityFrame), (std::vector<std::string>{"0:111", "2:001", "3:001"}));
    card->SetPreviewIcon("icon_ball");
    EXPECT_EQ(card->rarityUI->image->sprite().id, "icon_ball_sprite");
    EXPECT_TRUE(card->rarityUI->image->preserveAspect());
    // An id without a sprite goes to the default picture instead of leaving the ball of the
    // previous call in place.
    card->SetPreviewIcon("unknown");
    EXPECT_EQ(card->rarityUI->image->sprite().id, "rarity_default");
}

TEST_F(CardTest, AGearRewardMovesTheBarFromBeforeTheRewardToNow) {
    // 5 shards received, 12 held now: the bar starts at 7 of the 10 that level 2 costs.
    data.Hold("Shard_Ball", 12);
    auto* card = Spawn<GearCardUI>(names::kGearWithLevelCard);
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5},
                            Options{.showLevelProgressBar = true, .contentScale = 0.5f});

    // The amount held already includes the reward, so the load gets the earlier amount by
    // subtraction: 12 - 5 = 7. For this reason the shards have to be held before the card is
    // loaded.
    EXPECT_EQ(card->previousAmount, 7);
    EXPECT_EQ(card->currentAmount, 12);
    auto* bar = card->progressBar.Get();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    // The bar takes the place of the "x5" count, so the two are not shown together.
    EXPECT_FALSE(ActiveSelf(card->amountContainer));
    // No save for the ball is written here, and an item without a save counts as level 1 with a
    // cost of 10. Label and slider therefore start at 7 of 10, which is 0.7.
    EXPECT_EQ(bar->levelLabel->text(), "1");
    EXPECT_EQ(bar->progressLabel->text(), "7/10");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.7f);
    EXPECT_EQ(card->title->textCost->text(), "Ball_Comet_NAME");
    EXPECT_EQ(FrameStates(*card->rarityFrame), (std::vector<std::string>{"0:001", "2:111", "3:001"}));
    ASSERT_EQ(card->contentContainer->childCount(), 1);
    EXPECT_EQ(card->contentContainer->GetChild(0)->gameObject()->name(), names::kGearBall);
    EXPECT_EQ(card->contentContainer->localScale(), engine::Vector3(0.5f, 0.5f, 0.5f));

    // The argument is the duration in seconds. Halfway, an even movement would stand at 7 + 5 *
    // 0.5 = 9.5, or 0.95 of the bar, so the slider must lie strictly between 0.7 and 1.
    card->AnimateValue(1.0f);
    harness.StepSeconds(0.5);
    EXPECT_GT(bar->slider->value(), 0.7f);
    EXPECT_LT(bar->slider->value(), 1.0f);
    // This brings the total to 1.1 seconds, a little past the end, so the result does not hang on
    // the exact last frame. The label then shows the real amount, 12/10, while the slider stops at
    // 1.
    harness.StepSeconds(0.6);
    EXPECT_EQ(bar->progressLabel->text(), "12/10");
    EXPECT_FLOAT_EQ(bar->slider->value(), 1.0f);
}

TEST_F(CardTest, AGearItemAtItsMaximumLevelShowsTheLevelOnly) {
    // Level 3 is the highest level of this ball, as the item details table below shows. The 40
    // shards held would fill a bar, which makes its absence the result of the level and not of a
    // lack of shards.
    data.profile->gearProfile.gearDict.insert_or_assign("Ball_Comet", Models::GearSave{"Ball_Comet", 3});
    data.Hold("Shard_Ball", 40);
    auto* card = Spawn<GearCardUI>(names::kGearWithLevelCard);
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5}, Options{.showLevelProgressBar = true});
    auto* bar = card->progressBar.Get();
    EXPECT_EQ(bar->levelLabel->text(), "3");
    EXPECT_TRUE(ActiveSelf(bar->maxLevelContainer));
    EXPECT_FALSE(bar->slider->gameObject()->activeSelf());
    card->AnimateValue(1.0f);
    // Runs well past the one second of the animation. Animating must not bring back the slider or
    // the amount label that the load switched off.
    harness.StepSeconds(1.5);
    EXPECT_FALSE(bar->slider->gameObject()->activeSelf());
    EXPECT_FALSE(bar->progressLabel->gameObject()->activeSelf());
}

TEST_F(CardTest, TextModesOfAGearCard) {
    auto* card = Spawn<GearCardUI>(names::kGearCard);
    // Default options: the count is shown as text and there is no level bar.
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5});
    EXPECT_EQ(card->amountText->text(), "x5");
    EXPECT_TRUE(ActiveSelf(card->amountContainer));
    EXPECT_FALSE(ActiveSelf(card->progressBar));

    auto* hidden = Spawn<GearCardUI>(names::kGearCard);
    // withText = false removes the count without putting the bar in its place.
    hidden->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5}, Options{.showTitle = false, .withText = false});
    EXPECT_FALSE(ActiveSelf(hidden->amountContainer));
    EXPECT_FALSE(ActiveSelf(hidden->progressBar));
    EXPECT_FALSE(hidden->titleContainer->gameObject()->activeSelf());
    // Nothing to move without a bar.
    hidden->AnimateValue(1.0f);
    harness.StepSeconds(1.5);
    EXPECT_FALSE(ActiveSelf(hidden->progressBar));
}

TEST_F(CardTest, GearContentLoadsOncePerCard) {
    auto* card = Spawn<GearCardUI>(names::kGearCard);
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5});
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 7});
    // A second picture, or a removal still pending from the second load, would show up in the
    // count after this step. The gear card keeps its first content, unlike the currency card,
    // which swaps its pile, but the amount text still follows the newest value.
    harness.Step();
    EXPECT_EQ(card->contentContainer->childCount(), 1);
    EXPECT_TRUE(card->contentLoaded);
    EXPECT_EQ(card->amountText->text(), "x7");
}

TEST_F(CardTest, HideExtrasLeavesOnlyThePicture) {
    auto* card = Spawn<GearCardUI>(names::kGearCard);
    // Added here so that HideExtras has a mask to switch off. The content object itself is meant
    // to remain.
    card->contentContainer->gameObject()->AddComponent<engine::Mask>();
    card->LoadCurrencyValue(CurrencyValue{"Shard_Ball", 5});
    card->HideExtras();
    for (const RarityFrame& frame : card->rarityFrame->frames) {
        EXPECT_FALSE(frame.container->activeSelf());
        EXPECT_FALSE(frame.bgGradientContainer->activeSelf());
    }
    // The bottom bar is checked on the first frame only, whereas the loop above covers the
    // container and gradient of every frame.
    EXPECT_FALSE(card->rarityFrame->frames[0].bottomBarContainer->activeSelf());
    EXPECT_FALSE(ActiveSelf(card->rarityFrame->backgroundReference));
    EXPECT_FALSE(card->titleContainer->gameObject()->activeSelf());
    EXPECT_FALSE(card->contentContainer->gameObject()->GetComponent<engine::Mask>()->enabled());
}

struct ItemDetailsCase {
    std::string name;
    std::string currencyId;
    int savedLevel;  // 0: no save
    // In order: the level, the shards needed for the next level, and whether the maximum is
    // reached.
    GearCardUI::ItemDetails expected;
};

class ItemDetailsOf : public CardTest, public ::testing::WithParamInterface<ItemDetailsCase> {};

TEST_P(ItemDetailsOf, LevelCostAndMaximum) {
    const ItemDetailsCase& c = GetParam();
    // The same level is saved for the ball and for Kim, so one table can serve gear and
    // characters. The currency id then decides which save is read. With 0 neither is written.
    if (c.savedLevel > 0) {
        data.profile->gearProfile.gearDict.insert_or_assign("Ball_Comet",
                                                            Models::GearSave{"Ball_Comet", c.savedLevel});
        data.profile->charactersProfile.charactersDict.insert_or_assign(
            "Kim", Models::CharacterSave{"Kim", c.savedLevel});
    }
    auto* card = Spawn<GearCardUI>(names::kGearCard);
    const GearCardUI::ItemDetails item =
        card->GetItemDetails(IRewardDataSource::CurrencyDetailsOf(c.currencyId));
    EXPECT_EQ(item.level, c.expected.level);
    EXPECT_EQ(item.requiredShardsForUpgrade, c.expected.requiredShardsForUpgrade);
    EXPECT_EQ(item.isAtMaxLevel, c.expected.isAtMaxLevel);
}

// The ball needs 10 shards at level 1 and 20 at level 2. At level 3 the cost drops to 0 and the
// flag is set. A missing save gives the values of level 1, while gold belongs to no item and gives
// zeros even though saves at level 2 exist.
INSTANTIATE_TEST_SUITE_P(
    Items, ItemDetailsOf,
    ::testing::Values(ItemDetailsCase{"GearAtLevel2", "Shard_Ball", 2, {2, 20, false}},
                      ItemDetailsCase{"GearAtItsMaximum", "Shard_Ball", 3, {3, 0, true}},
                      ItemDetailsCase{"GearNotOwnedYetCountsAsNewAtLevel1", "Shard_Ball", 0, {1, 10, false}},
                      ItemDetailsCase{"CharacterAtLevel1", "Shard_Kim", 1, {1, 10, false}},
                      ItemDetailsCase{"CharacterNotOwnedYet", "Shard_Kim", 0, {1, 10, false}},
                      ItemDetailsCase{"PlainCurrencyHasNone", "Currency_Gold", 2, {0, 0, false}}),
    [](const ::testing::TestParamInfo<ItemDetailsCase>& info) { return info.param.name; });

TEST_F(CardTest, ACharacterCardShowsTheViewTheOptionsAskFor) {
    struct ViewCase {
        Options options;
        std::string view;
        bool background;
    };
    // The last entry sets both loadoutCharacterImage and smallRewardPrefab and expects the loadout
    // view, so the loadout option has precedence. The background is controlled separately and
    // stays on unless showBackground is false.
    for (const ViewCase& c : {ViewCase{Options{}, names::kRewardView, true},
                              ViewCase{Options{.smallRewardPrefab = true, .showBackground = false},
                                       names::kSmallRewardView, false},
                              ViewCase{Options{.loadoutCharacterImage = true, .smallRewardPrefab = true},
                                       names::kLoadoutView, true}}) {
        SCOPED_TRACE(c.view);
        auto* card = Spawn<CharacterCardUI>(names::kCharacterCard);
        card->LoadCurrencyValue(CurrencyValue{"Shard_Kim", 2}, c.options);
        ASSERT_TRUE(card->characterUI);
        EXPECT_EQ(card->characterUI->gameObject()->name(), c.view);
        EXPECT_EQ(card->characterUI->characterBG->gameObject()->activeSelf(), c.background);
        // The name comes from the configuration and is shown as written.
        EXPECT_EQ(card->title->textCost->GetParsedText(), "Kim <b>Lee</b>");
        EXPECT_EQ(FrameStates(*card->rarityFrame), (std::vector<std::string>{"0:001", "2:001", "3:111"}));
    }
}

TEST_F(CardTest, AnOwnedCharacterShowsItsBarOnlyWhileUnlocked) {
    const auto& models = data.config->charactersConfig->characterModelsDict;
    auto* card = Spawn<CharacterCardUI>(names::kCharacterWithLevelCard);

    // Kim at level 1 without shards is locked.
    Models::CharacterSave kim{"Kim", 1};
    // The character save and its model are passed in directly, so the card needs no entry for Kim
    // in the profile. Frame and title are set even while the bar is hidden.
    card->LoadCharacterSave(&kim, models.at("Kim"));
    EXPECT_FALSE(ActiveSelf(card->progressBar));
    EXPECT_EQ(card->title->textCost->GetParsedText(), "Kim <b>Lee</b>");
    EXPECT_EQ(FrameStates(*card->rarityFrame), (std::vector<std::string>{"0:001", "2:001", "3:111"}));

    // With shards held Kim is unlocked and the bar shows them against the next level's cost.
    data.Hold("Shard_Kim", 4);
    card->LoadCharacterSave(&kim, models.at("Kim"));
    EXPECT_TRUE(ActiveSelf(card->progressBar));
    EXPECT_EQ(card->progressBar->progressLabel->text(), "4/10");

    auto* leo = Spawn<CharacterCardUI>(names::kCharacterWithLevelCard);
    Models::CharacterSave leoSave{"Leo", 3};
    // Leo gets no shards in this test, yet his bar is visible at level 3, with the maximum
    // container in use.
    leo->LoadCharacterSave(&leoSave, models.at("Leo"), Options{.showTitle = false});
    EXPECT_TRUE(ActiveSelf(leo->progressBar));
    EXPECT_TRUE(ActiveSelf(leo->progressBar->maxLevelContainer));
    EXPECT_EQ(leo->progressBar->levelLabel->text(), "3");
    EXPECT_FALSE(leo->titleContainer->gameObject()->activeSelf());

    // The same card showed its bar a moment ago, so a null save has to hide it actively.
    leo->LoadCharacterSave(nullptr, models.at("Leo"));
    EXPECT_FALSE(ActiveSelf(leo->progressBar));
}

TEST_F(CardTest, TheProgressBarHidesForACharacterTheConfigurationDoesNotKnow) {
    auto* card = Spawn<CharacterCardUI>(names::kCharacterWithLevelCard);
    Models::CharacterSave ghost{"Ghost", 2};
    card->progressBar->LoadCharacterSave(&ghost);
    EXPECT_FALSE(ActiveSelf(card->progressBar));
    // Switched on again by hand. Otherwise the bar would still be hidden from the unknown
    // character and the null case would pass without doing anything.
    card->progressBar->gameObject()->SetActive(true);
    card->progressBar->LoadCharacterSave(nullptr);
    EXPECT_FALSE(ActiveSelf(card->progressBar));
}

TEST_F(CardTest, ProgressBarFractionTable) {
    using Bar = UI::CharacterMenu::CharacterMenuLoadoutProgresBar;
    // The amount divided by the requirement, held between 0 and 1: 7/10 gives 0.7, 12/10 is cut to
    // 1 and -3/10 is raised to 0.
    EXPECT_FLOAT_EQ(Bar::Fraction(7, 10), 0.7f);
    EXPECT_FLOAT_EQ(Bar::Fraction(12, 10), 1.0f);
    EXPECT_FLOAT_EQ(Bar::Fraction(-3, 10), 0.0f);
    // Nothing required: full, never a division by zero.
    EXPECT_FLOAT_EQ(Bar::Fraction(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(Bar::Fraction(5, -1), 1.0f);

    auto* card = Spawn<GearCardUI>(names::kGearWithLevelCard);
    Bar* bar = card->progressBar.Get();
    bar->LoadDetails(2, 3, 10);
    // A duration of zero applies the new amount within the call, so the harness is not stepped.
    // The requirement of 10 from LoadDetails stays in force, giving 8/10.
    bar->AnimateAmount(8, 0.0f);
    EXPECT_EQ(bar->progressLabel->text(), "8/10");
    EXPECT_FLOAT_EQ(bar->slider->value(), 0.8f);
}

TEST_F(CardTest, CharacterCardVisualStates) {
    auto* card = Spawn<CharacterCardUI>(names::kCharacterCard);
    card->LoadCurrencyValue(CurrencyValue{"Shard_Kim", 2});
    card->SetRewardVisualState(RewardVisualStateEnum::Claimed);
    EXPECT_FLOAT_EQ(card->amountText->color().a, 0.25f);
    EXPECT_EQ(card->characterUI->characterPreview->image->material(), "mat_claimed");
    // Active comes after Claimed so that it has something to undo: both the alpha of the text and
    // the material of the preview must return.
    card->SetRewardVisualState(RewardVisualStateEnum::Active);
    EXPECT_FLOAT_EQ(card->amountText->color().a, 1.0f);
    EXPECT_EQ(card->characterUI->characterPreview->image->material(), "");
}

TEST_F(CardTest, ACheatElementRemovesItselfWhenCreated) {
    GameObject* cheat = nullptr;
    {
        BuildScope scope;
        cheat = Element("Cheat", canvas->transform());
        cheat->AddComponent<CheatUiElement>();
        Element("CheatButton", cheat->transform());
    }
    // The Ref is taken while the object still exists and tests false once it has been destroyed.
    // The raw pointer could not show that, and must not be used after the step.
    engine::Ref<GameObject> ref = cheat;
    harness.Step();
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace rewardstest
