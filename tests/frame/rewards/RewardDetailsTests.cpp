/*
 * Checks RankingRewardDetailsUI, the widget that shows a reward bundle either as a bag or as a
 * listing. LoadBundle spreads a listing over one currency line, cards for character shards and a
 * grid of item widgets, and the tests read each place after the call. Further tests load again,
 * load null, change the visual state, and follow the layout refresh, which ends a frame later and
 * waits while the widget is inactive. The last group adds a ranking row and a recording panel to
 * see which bundle id reaches the details popup.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/BaseUIContainer.h"
#include "frame/ui/BaseUIPanel.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "frame/ui/rewards/RankingRowUI.h"

namespace rewardstest {
namespace {

using engine::GameObject;
using Models::BundleItemType;
using Models::BundleModel;
using Mode = RankingRewardDetailsUI::DisplayMode;

std::vector<std::string> ChildNames(const engine::Transform* parent) {
    std::vector<std::string> names;
    // Children already marked for destruction are skipped, so the list is right even when it is
    // read straight after a load, before a frame has removed the old ones.
    for (const engine::Transform* child : parent->children())
        if (!child->gameObject()->IsDestroying()) names.push_back(child->gameObject()->name());
    return names;
}

// Builds the widget by hand under the canvas and fills in the references a prefab would supply.
// The fixtures below inherit it, so a change to this hierarchy affects the listing, grid and popup
// tests too.
class RewardDetailsTest : public RewardsWorld {
protected:
    RewardDetailsTest() {
        // Lives until the end of the constructor, so the references are in place before the scope
        // closes.
        BuildScope scope;
        GameObject* root = Element("Details", canvas->transform());
        details = root->AddComponent<RankingRewardDetailsUI>();
        layout = root->AddComponent<engine::HorizontalLayoutGroup>();
        details->mainLayout = layout;
        GameObject* bag = Element("Bag", root->transform());
        details->bagContainer = bag;
        details->bagIcon = Element("BagIcon", bag->transform())->AddComponent<engine::Image>();
        GameObject* currency = Element("CurrencyLine", root->transform());
        details->currencyDetailsPrefab = currency;
        details->goldIcon = Element("Gold", currency->transform())->AddComponent<engine::Image>();
        details->gemIcon = Element("Gems", currency->transform())->AddComponent<engine::Image>();
        details->currencyText = LabelElement("Amount", currency->transform());
        details->portraitContainer = Element("Portraits", root->transform())->transform();
        GameObject* layouts = Element("Layouts", root->transform());
        // The order matters, because the widget chooses a layout by position in this list: Grid2
        // comes first, Grid4 last.
        for (const char* name : {"Grid2", "Grid3", "Grid4"})
            details->gridTransforms.emplace_back(
                engine::RectTransform::Ensure(Element(name, layouts->transform())));
        // The grid starts directly under the widget, outside "Layouts". A test can therefore tell
        // whether a load has moved it.
        details->gridContainer = engine::RectTransform::Ensure(Element("Grid", root->transform()));
        details->itemDetailsPrefab = names::kItemWidget;
        details->iconRefrenceData = registry->shopCurrencyPrefabs;
        // Alpha and material for the Preview state come first, then those for Claimed. The visual
        // state test expects exactly these numbers and names.
        details->uiGenericData =
            std::make_shared<UiGenericData>(UiGenericData{{0.5f, "mat_preview"}, {0.25f, "mat_claimed"}});
    }

    // Texts come in the order of the spawned list, so a comparison also checks that the widgets
    // follow the order of the bundle's items.
    std::vector<std::string> ItemTexts() const {
        std::vector<std::string> texts;
        for (const auto& item : details->spawnedItemsList) texts.push_back(item->amountLabel->text());
        return texts;
    }
    std::vector<std::string> ItemIcons() const {
        std::vector<std::string> icons;
        for (const auto& item : details->spawnedItemsList)
            icons.push_back(item->rarityUI->image->sprite().id);
        return icons;
    }

    RankingRewardDetailsUI* details = nullptr;
    engine::HorizontalLayoutGroup* layout = nullptr;
};

// One bundle, the mode it is loaded in and the expected screen. The defaults describe a screen
// with nothing on it, so an entry names only what should appear, and the flags, texts and lists it
// leaves out are expected to be off or empty.
struct ListingCase {
    std::string name{};
    std::vector<Models::BundleItemAmount> items{};
    bool withDetails = false;
    Mode mode = Mode::ExplicitItems;
    // Expected.
    bool currencyLine = false;
    std::string currencyText{};
    bool goldIcon = false;
    bool gemIcon = false;
    std::string currencySprite{};  // of the icon shown
    // Names of the card objects under the portrait container, built from count and currency id as
    // in "5xShard_Kim".
    std::vector<std::string> shardCards{};
    std::vector<std::string> itemTexts{};
    std::vector<std::string> itemIcons{};
    // When set, the listing expectations above are not compared. The test checks the bag and the
    // two hidden containers, then ends.
    bool bag = false;
};

class ListingRules : public RewardDetailsTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(ListingRules, ShowWhatTheBundleHolds) {
    const ListingCase& c = GetParam();
    BundleModel bundle;
    bundle.id = "Reward_Test";
    bundle.items = c.items;
    // Details are what makes a bundle displayable as a bag. Without them Mode::Bag falls back to
    // the listing, and with them ExplicitItems still lists the items.
    if (c.withDetails) {
        bundle.details = std::make_shared<Models::BundleDetails>();
        bundle.details->icon = "bag_epic";
    }
    // Leftovers of an earlier screen must not survive the listing.
    details->currencyText->SetText("stale");
    details->goldIcon->gameObject()->SetActive(true);
    details->bagContainer->SetActive(true);

    details->LoadBundle(&bundle, c.mode);

    EXPECT_EQ(ActiveSelf(details->bagContainer), c.bag);
    if (c.bag) {
        EXPECT_EQ(details->bagIcon->sprite().id, "bag_epic_icon");
        EXPECT_FALSE(ActiveSelf(details->currencyDetailsPrefab));
        EXPECT_FALSE(ActiveSelf(details->portraitContainer));
        // The checks below describe a listing and do not apply to a bag.
        return;
    }
    EXPECT_EQ(ActiveSelf(details->currencyDetailsPrefab), c.currencyLine);
    EXPECT_EQ(details->currencyText->text(), c.currencyText);
    EXPECT_EQ(ActiveSelf(details->goldIcon), c.goldIcon);
    EXPECT_EQ(ActiveSelf(details->gemIcon), c.gemIcon);
    // The sprite is compared only on the icon that should be visible, so a hidden icon may hold
    // any sprite.
    if (c.goldIcon) {
        EXPECT_EQ(details->goldIcon->sprite().id, c.currencySprite);
    }
    if (c.gemIcon) {
        EXPECT_EQ(details->gemIcon->sprite().id, c.currencySprite);
    }

    // Read without stepping the harness: the cards must exist as soon as LoadBundle returns, and
    // in the order of the bundle's items.
    EXPECT_EQ(ChildNames(details->portraitContainer.Get()), c.shardCards);
    EXPECT_EQ(details->spawnedShardsList.size(), c.shardCards.size());
    EXPECT_EQ(ActiveSelf(details->portraitContainer), !c.shardCards.empty());
    // With cards to show, the portrait container must be the last child of the widget, which puts
    // it behind the grid in sibling order. An empty container has no required position.
    if (!c.shardCards.empty()) {
        EXPECT_EQ(details->portraitContainer->GetSiblingIndex(), details->transform()->childCount() - 1);
    }
    EXPECT_EQ(ItemTexts(), c.itemTexts);
    EXPECT_EQ(ItemIcons(), c.itemIcons);
    // The widget remembers the bundle it shows. A click on the bag later takes the id from there.
    ASSERT_TRUE(details->bundleModel.has_value());
    EXPECT_EQ(details->bundleModel->id, "Reward_Test");
}

// There is one currency line and gems win it in either order: gold 100 then gems 20 ends with "20"
// and the gem icon, and gems 60 followed by gold stays at "60". The pile sprite depends on the
// amount, 50 gold giving coin_s and 250 giving coin_m, and a range uses its lower end. Shards of a
// character become cards, while gear shards, rarities, tables and other currencies such as the
// ticket become item widgets in the grid, with "x2-4" for a range.
INSTANTIATE_TEST_SUITE_P(
    Bundles, ListingRules,
    ::testing::Values(
        ListingCase{.name = "GemsReplaceGoldAndShardsBecomeCards",
                    .items = {Currency("Currency_Gold", 100), Currency("Currency_Gems", 20),
                              Currency("Shard_Kim", 5)},
                    .currencyLine = true,
                    .currencyText = "20",
                    .gemIcon = true,
                    .currencySprite = "gem_s",
                    .shardCards = {"5xShard_Kim"}},
        ListingCase{.name = "GoldNeverReplacesGems",
                    .items = {Currency("Currency_Gems", 60), Currency("Currency_Gold", 100)},
                    .currencyLine = true,
                    .currencyText = "60",
                    .gemIcon = true,
                    .currencySprite = "gem_l"},
        ListingCase{.name = "GoldAlone",
                    .items = {Currency("Currency_Gold", 250)},
                    .currencyLine = true,
                    .currencyText = "250",
                    .goldIcon = true,
                    .currencySprite = "coin_m"},
        ListingCase{.name = "GemRangeShowsBothEnds",
                    .items = {Currency("Currency_Gems", 10, 20)},
                    .currencyLine = true,
                    .currencyText = "10-20",
                    .gemIcon = true,
                    .currencySprite = "gem_s"},
        ListingCase{.name = "GoldRangePicksThePileOfItsLowerEnd",
                    .items = {Currency("Currency_Gold", 100, 5000)},
                    .currencyLine = true,
                    .currencyText = "100-5000",
                    .goldIcon = true,
                    .currencySprite = "coin_m"},
        ListingCase{.name = "TwoCharacterShardsTwoCards",
                    .items = {Currency("Shard_Kim", 3), Currency("Shard_Leo", 10, 12)},
                    .shardCards = {"3xShard_Kim", "0xShard_Leo"}},
        ListingCase{.name = "GearShardsRaritiesAndTablesAreItemWidgets",
                    .items = {Currency("Shard_Ball", 3), Item(BundleItemType::Rarity, "Rare", 2, 4),
                              Item(BundleItemType::BundleItem, "Table_Ball", 1, 1),
                              Currency("Currency_Tournament_Ticket", 2)},
                    .itemTexts = {"x3", "x2-4", "x1", "x2"},
                    .itemIcons = {"rarity_default", "rarity_default", "icon_ball_sprite", "rarity_default"}},
        ListingCase{.name = "BagModeShowsTheBag",
                    .items = {Currency("Currency_Gold", 50)},
                    .withDetails = true,
                    .mode = Mode::Bag,
                    .bag = true},
        ListingCase{.name = "BagModeWithoutDetailsListsTheItems",
                    .items = {Currency("Currency_Gold", 50)},
                    .mode = Mode::Bag,
                    .currencyLine = true,
                    .currencyText = "50",
                    .goldIcon = true,
                    .currencySprite = "coin_s"},
        ListingCase{.name = "ExplicitModeIgnoresDetails",
                    .items = {Currency("Currency_Gems", 5)},
                    .withDetails = true,
                    .currencyLine = true,
                    .currencyText = "5",
                    .gemIcon = true,
                    .currencySprite = "gem_s"},
        ListingCase{.name = "EmptyBundleShowsNothing"}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return info.param.name; });

TEST_F(RewardDetailsTest, ShardCardsAreSmallCharacterCardsWithoutFrameTitleOrBackground) {
    BundleModel bundle;
    bundle.items = {Currency("Shard_Kim", 5)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);

    ASSERT_EQ(details->spawnedShardsList.size(), 1u);
    // The card comes from the widget's own list, which is also the way SetRewardVisualState is
    // expected to reach it.
    CharacterCardUI* card = details->spawnedShardsList[0].Get();
    EXPECT_EQ(card->gameObject()->name(), "5xShard_Kim");
    EXPECT_FALSE(card->titleContainer->gameObject()->activeSelf());
    EXPECT_EQ(card->amountText->text(), "x5");
    EXPECT_TRUE(ActiveSelf(card->amountContainer));
    EXPECT_FALSE(ActiveSelf(card->progressBar));
    // The small reward view without its background, and the card filling its slot.
    ASSERT_TRUE(card->characterUI);
    EXPECT_EQ(card->characterUI->gameObject()->name(), names::kSmallRewardView);
    EXPECT_FALSE(card->characterUI->characterBG->gameObject()->activeSelf());
    // Anchors from (0,0) to (1,1) stretch the card over its parent slot, whatever size the prefab
    // had.
    auto* rect = dynamic_cast<engine::RectTransform*>(card->transform());
    EXPECT_EQ(rect->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), engine::Vector2(1.0f, 1.0f));
    // Frame off: the epic frame is not shown.
    for (const RarityFrame& frame : card->rarityFrame->frames) EXPECT_FALSE(frame.container->activeSelf());
}

TEST_F(RewardDetailsTest, ACustomShardTemplateWinsOverTheRegistry) {
    // Has to be set before the load, because the cards are spawned during it.
    details->customTournamentShardPrefab = names::kCharacterWithLevelCard;
    BundleModel bundle;
    bundle.items = {Currency("Shard_Kim", 2)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    ASSERT_EQ(details->portraitContainer->childCount(), 1);
    // The spawned object is renamed from its template's name to count and id, so the naming rule
    // holds for a custom template as well.
    EXPECT_EQ(details->portraitContainer->GetChild(0)->gameObject()->name(), "2xShard_Kim");
    ASSERT_EQ(details->spawnedShardsList.size(), 1u);
}

struct GridCase {
    // Number of equal rarity items put into the bundle. Each becomes one widget in the grid.
    int items;
    std::string parent;
};

class GridPlacement : public RewardDetailsTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridPlacement, TheGridMovesToTheLayoutOfItsItemCount) {
    BundleModel bundle;
    for (int i = 0; i < GetParam().items; ++i)
        bundle.items.push_back(Item(BundleItemType::Rarity, "Rare", 1, 1));
    // The expected position in the layout list is the item count minus 2, held between 0 and 2.
    // Three items give 1, which is Grid3. Seven would give 5 and are held at 2, which is Grid4.
    // Zero and one are raised to 0, which is Grid2.
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    EXPECT_EQ(details->gridContainer->parent()->gameObject()->name(), GetParam().parent);
    // After the move the grid must fill its new parent, so its anchors have to be the full stretch
    // in every layout.
    EXPECT_EQ(details->gridContainer->anchorMin(), engine::Vector2(0.0f, 0.0f));
    EXPECT_EQ(details->gridContainer->anchorMax(), engine::Vector2(1.0f, 1.0f));
    EXPECT_EQ(details->gridContainer->childCount(), GetParam().items);
}

// Layouts start at two items: fewer use the first, counts past the list use the last.
INSTANTIATE_TEST_SUITE_P(Counts, GridPlacement,
                         ::testing::Values(GridCase{0, "Grid2"}, GridCase{1, "Grid2"}, GridCase{2, "Grid2"},
                                           GridCase{3, "Grid3"}, GridCase{4, "Grid4"}, GridCase{7, "Grid4"}));

TEST_F(RewardDetailsTest, WithoutAlternativeLayoutsTheGridStays) {
    // An empty layout list offers no position to choose, so the load must leave the parent alone.
    // The items are still meant for the same grid.
    details->gridTransforms.clear();
    BundleModel bundle;
    bundle.items = {Item(BundleItemType::Rarity, "Rare", 1, 1)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    EXPECT_EQ(details->gridContainer->parent(), details->transform());
}

TEST_F(RewardDetailsTest, ALoadReplacesWhatTheLastLoadShowed) {
    BundleModel first;
    // Uses the currency line, a shard card and a grid widget together, so that the second bundle,
    // which has only a grid item, must clear the other two places.
    first.items = {Currency("Currency_Gems", 20), Currency("Shard_Kim", 5),
                   Item(BundleItemType::Rarity, "Rare", 1, 1)};
    details->LoadBundle(&first, Mode::ExplicitItems);
    harness.Step();

    BundleModel second;
    second.items = {Item(BundleItemType::Rarity, "Epic", 2, 2)};
    details->LoadBundle(&second, Mode::ExplicitItems);
    // Removed children leave their parents by the end of the frame, so the child counts below are
    // taken after this step.
    harness.Step();

    EXPECT_TRUE(details->portraitContainer->children().empty());
    EXPECT_TRUE(details->spawnedShardsList.empty());
    EXPECT_EQ(details->gridContainer->childCount(), 1);
    // Only the new item is listed, so the old entry was dropped from the list as well as from the
    // grid.
    EXPECT_EQ(ItemTexts(), std::vector<std::string>{"x2"});
    EXPECT_FALSE(ActiveSelf(details->currencyDetailsPrefab));
    // The text is emptied and the line is not merely hidden, so an old amount cannot reappear with
    // it.
    EXPECT_EQ(details->currencyText->text(), "");
}

TEST_F(RewardDetailsTest, ClearItemsDestroysEveryChildOfTheGrid) {
    BundleModel bundle;
    bundle.items = {Item(BundleItemType::Rarity, "Rare", 1, 1), Item(BundleItemType::Rarity, "Epic", 1, 1)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    // This child is not in spawnedItemsList. ClearItems must therefore walk the children of the
    // grid, because going through its own list would leave this one behind.
    Element("SceneChild", details->gridContainer.Get());
    details->ClearItems();
    harness.Step();
    EXPECT_EQ(details->gridContainer->childCount(), 0);
    EXPECT_TRUE(details->spawnedItemsList.empty());
}

TEST_F(RewardDetailsTest, NoBundleShowsAnEmptyReward) {
    BundleModel bundle;
    bundle.items = {Currency("Currency_Gems", 20), Currency("Shard_Kim", 5)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    // Loaded over a filled widget, so the null bundle has to remove what is there. No step
    // follows: the flags and the list of shard cards must be right as soon as the call returns.
    details->LoadBundle(nullptr, Mode::ExplicitItems);
    // The stored bundle is dropped too, so the widget no longer counts as showing one.
    EXPECT_FALSE(details->bundleModel.has_value());
    EXPECT_FALSE(ActiveSelf(details->currencyDetailsPrefab));
    EXPECT_FALSE(ActiveSelf(details->portraitContainer));
    EXPECT_FALSE(ActiveSelf(details->bagContainer));
    EXPECT_TRUE(details->spawnedShardsList.empty());
}

TEST_F(RewardDetailsTest, VisualStatesReachIconsTextAndEverySpawnedWidget) {
    BundleModel bundle;
    // One item for each place a listing can fill, so that there is a currency text, a shard card
    // and a grid widget for the state to reach.
    bundle.items = {Currency("Currency_Gems", 20), Currency("Shard_Kim", 5),
                    Item(BundleItemType::Rarity, "Rare", 1, 1)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    // at() throws if the load spawned nothing, which ends the test before an invalid element is
    // used.
    BundleItemDetails* item = details->spawnedItemsList.at(0).Get();
    CharacterCardUI* shard = details->spawnedShardsList.at(0).Get();

    struct Expected {
        RewardVisualStateEnum state;
        float alpha;
        std::string material;
    };
    // Active comes last and has to undo the two states before it. Starting with it would prove
    // little, since new widgets have no other state to return from.
    for (const Expected& e : {Expected{RewardVisualStateEnum::Preview, 0.5f, "mat_preview"},
                              Expected{RewardVisualStateEnum::Claimed, 0.25f, "mat_claimed"},
                              Expected{RewardVisualStateEnum::Active, 1.0f, ""}}) {
        SCOPED_TRACE(static_cast<int>(e.state));
        details->SetRewardVisualState(e.state);
        EXPECT_FLOAT_EQ(details->currencyText->color().a, e.alpha);
        // The bag and gold icons are hidden for this bundle, but the state must reach them as
        // well, so it does not depend on what is visible.
        for (engine::Image* icon : {details->bagIcon.Get(), details->goldIcon.Get(), details->gemIcon.Get()})
            EXPECT_EQ(icon->material(), e.material);
        EXPECT_FLOAT_EQ(item->amountLabel->color().a, e.alpha);
        EXPECT_EQ(item->rarityUI->image->material(), e.material);
        // The card passes the state on: its own count label changes alpha and the preview inside
        // its character view changes material.
        EXPECT_FLOAT_EQ(shard->amountText->color().a, e.alpha);
        EXPECT_EQ(shard->characterUI->characterPreview->image->material(), e.material);
    }
}

TEST_F(RewardDetailsTest, ALoadIntoAnActiveWidgetRefreshesTheLayoutAfterTheFrame) {
    BundleModel bundle;
    bundle.items = {Currency("Currency_Gold", 10)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    // The refresh consists of switching the layout group off during the load and on again once a
    // frame has passed. Between the two the group is off, and since the refresh is already running
    // the flag for a later one stays clear.
    EXPECT_FALSE(layout->enabled());
    EXPECT_FALSE(details->requiresRefreshOnEnable);
    harness.Step();
    EXPECT_TRUE(layout->enabled());
}

TEST_F(RewardDetailsTest, ALoadIntoAnInactiveWidgetDefersTheRefreshToItsNextEnabling) {
    // Hidden before the load, so the refresh cannot be started and is only noted in
    // requiresRefreshOnEnable. The layout group stays on for the time being.
    details->gameObject()->SetActive(false);
    BundleModel bundle;
    bundle.items = {Currency("Currency_Gold", 10)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    EXPECT_TRUE(details->requiresRefreshOnEnable);
    EXPECT_TRUE(layout->enabled());
    // A frame passing while the widget is hidden must not start the noted refresh.
    harness.Step();
    EXPECT_TRUE(layout->enabled());

    // Enabling the widget uses up the note at once: the flag is cleared and the layout group goes
    // off. From here the steps are the same as for a load into an active widget.
    details->gameObject()->SetActive(true);
    EXPECT_FALSE(details->requiresRefreshOnEnable);
    EXPECT_FALSE(layout->enabled());
    harness.Step();
    EXPECT_TRUE(layout->enabled());
}

TEST_F(RewardDetailsTest, AWidgetHiddenDuringItsRefreshFinishesItWhenShownAgain) {
    BundleModel bundle;
    bundle.items = {Currency("Currency_Gold", 10)};
    details->LoadBundle(&bundle, Mode::ExplicitItems);
    // Hidden between the load and the next frame, at the moment when the layout group is off. If
    // the interrupted refresh were forgotten, the group would stay off and the children would no
    // longer be arranged.
    details->gameObject()->SetActive(false);
    harness.StepFrames(2);
    details->gameObject()->SetActive(true);
    // One frame after being shown again is enough for the refresh to finish, and no request may be
    // left over.
    harness.Step();
    EXPECT_TRUE(layout->enabled());
    EXPECT_FALSE(details->requiresRefreshOnEnable);
}

// A container with one panel that records what it was opened with.
class RecordingPanel : public BaseUIPanel {
public:
    // The options of the latest opening. Empty until the panel has been opened once.
    UIPanelOptionsPtr opened;
    int opens = 0;
    // Init runs once per opening, so the counter tells one click from two and shows when nothing
    // was opened.
    void Init(UIPanelOptionsPtr options) override {
        opened = options;
        ++opens;
    }
};

class OnePanelContainer : public BaseUIContainer {
public:
    engine::Ref<BaseUIPanel> panel;
    // Gives null when the id does not match the panel's type, and also when the panel reference is
    // empty or its object is gone.
    BaseUIPanel* GetPanel(UIPanel id) override {
        BaseUIPanel* p = panel.Get();
        return p != nullptr && p->myPanelType == id ? p : nullptr;
    }
};

class BundlePopupTest : public RewardDetailsTest {
protected:
    BundlePopupTest() {
        BuildScope scope;
        GameObject* ui = Element("Panels", canvas->transform());
        auto* container = ui->AddComponent<OnePanelContainer>();
        GameObject* go = Element("BundleDetailsPopup", ui->transform());
        panel = go->AddComponent<RecordingPanel>();
        // GetPanel compares this type with the requested id. Without it the popup would not be
        // found.
        panel->myPanelType = UIPanel::BundleDetailsPopup;
        panel->container = Element("Root", go->transform());
        container->panel = panel;
    }

    std::string OpenedBundle() const {
        auto options = UIPanelOptions::OptionsAs<BundleDetailsPopupOptions>(panel->opened);
        return options ? options->bundleId : std::string("<none>");
    }

    RecordingPanel* panel = nullptr;
};

TEST_F(BundlePopupTest, TheBagOpensTheDetailsOfTheShownBundle) {
    BundleModel bundle;
    bundle.id = "Bag_Gift";
    bundle.details = std::make_shared<Models::BundleDetails>();
    // Bag mode with details, the case in which the bag can be seen and clicked. The id must travel
    // from the loaded bundle into the popup options.
    details->LoadBundle(&bundle, Mode::Bag);
    details->Action_OnBagClickForPreview();
    EXPECT_EQ(panel->opens, 1);
    EXPECT_EQ(OpenedBundle(), "Bag_Gift");
}

TEST_F(BundlePopupTest, TheBagOpensNothingBeforeABundleIsShown) {
    // No bundle was loaded, so there is no id to pass on and the click must end without opening
    // the panel.
    details->Action_OnBagClickForPreview();
    EXPECT_EQ(panel->opens, 0);
}

TEST_F(BundlePopupTest, ARowLoadsItsBundleAndOpensItsDetails) {
    RankingRowUI* row = nullptr;
    {
        BuildScope scope;
        GameObject* go = Element("Row", canvas->transform());
        row = go->AddComponent<RankingRowUI>();
        row->place = LabelElement("Place", go->transform());
        row->details = details;
    }
    row->LoadData("<b>1</b>", "Reward_Row");
    // The parsed text still contains the tags, so the place is shown as written and not read as
    // markup.
    EXPECT_EQ(row->place->GetParsedText(), "<b>1</b>");
    // The row is given only the id. The 30 gems come from the bundle configured under that id and
    // reach the same details widget the other tests load directly.
    EXPECT_EQ(details->currencyText->text(), "30");
    EXPECT_TRUE(ActiveSelf(details->gemIcon));
    row->ShowBundleDetailsPopup();
    EXPECT_EQ(OpenedBundle(), "Reward_Row");
}

TEST_F(BundlePopupTest, ARowWithAnUnknownBundleShowsAnEmptyRewardAndARowWithoutIdOpensNothing) {
    RankingRowUI* row = nullptr;
    {
        BuildScope scope;
        // This row has no place label, so LoadData must also cope with that reference being empty.
        row = Element("Row", canvas->transform())->AddComponent<RankingRowUI>();
        row->details = details;
    }
    // An id that the configuration does not contain leaves the widget as a null bundle does:
    // nothing stored and no currency line.
    row->LoadData("2", "Reward_Missing");
    EXPECT_FALSE(details->bundleModel.has_value());
    EXPECT_FALSE(ActiveSelf(details->currencyDetailsPrefab));

    // The empty id replaces the earlier one, and without an id the popup request is dropped.
    row->LoadData("3", "");
    row->ShowBundleDetailsPopup();
    EXPECT_EQ(panel->opens, 0);
}

}  // namespace
}  // namespace rewardstest
