/*
 * Builds small bundles in memory, hands them to a live details popup and compares the height it
 * returns, its container sizes and its texts with fixed values. A test passes a bundle straight to
 * the widget, or stores it in the configuration first when the code under test looks it up by id.
 * Lines() reads back the item rows the widget made. A frame is stepped between loads where the
 * rows of an earlier load could still be hanging in the grid.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/BundleDetailsPopupOptions.h"
#include "menus/bags/BundleDetailsPopupUIPanel.h"
#include "menus/bags/BundleDetailsUI.h"
#include "scenes/menus/bags/EconomyDetailsTemplates.h"

namespace rewardstest {
namespace {

using Models::BundleItemType;
using Models::BundleModel;

BundleModel Bundle(const std::string& id, std::vector<Models::BundleItemAmount> items) {
    BundleModel bundle;
    bundle.id = id;
    bundle.items = std::move(items);
    return bundle;
}

// The range becomes the row's text: equal bounds give one number, so 3 to 3 reads "x3", while 2 to
// 4 reads "x2-4".
Models::BundleItemAmount Rarity(const std::string& id, int from, int to) {
    return Item(BundleItemType::Rarity, id, from, to);
}

// Refers to the inner bundle by id only, so that bundle must be in the configuration before a
// wrapper is resolved. This is also what lets a test build loops.
Models::BundleItemAmount Wrap(const std::string& inner) {
    return Item(BundleItemType::Bundle, inner, 1, 1);
}

// The shipped popup template over the fixture configuration.
class BundleDetailsTest : public RewardsWorld {
protected:
    // The templates have to be registered before one can be instantiated by its key, and the texts
    // are loaded before the popup exists, so no label can be filled without them.
    BundleDetailsTest() {
        LoadTexts({{"BAG_EPIC_NAME", "Epic"}, {"STRING_BAG", "Bag"}, {"BAG_EPIC_SUB", "Great things"}});
        scenes::RegisterEconomyDetailsTemplates();
        engine::GameObject* go =
            engine::Templates::Instantiate(scenes::kBundleDetailsPopupTemplate, canvas->transform());
        panel = go->GetComponent<BundleDetailsPopupUIPanel>();
        // Borrowed from the panel, so it is valid only as long as the instantiated popup lives.
        widget = panel->bundleDetails.Get();
    }
    // Stores the bundle under its own id, replacing an entry with the same id, so key and id
    // cannot drift apart.
    void Configure(const BundleModel& bundle) {
        data.config->bundleConfig->bundleModelsDict.insert_or_assign(bundle.id, bundle);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> texts;
        // A destroyed row stays a child of the grid until its destruction is carried out. Such
        // rows are skipped, otherwise a reload would report old and new texts together.
        for (const engine::Transform* child : widget->gridContainer.Get()->children())
            if (!child->gameObject()->IsDestroying())
                texts.push_back(child->gameObject()->GetComponent<BundleItemDetails>()->amountLabel->text());
        return texts;
    }

    // As a member it is built before the constructor body runs, so the configuration is there when
    // the popup is instantiated.
    FixtureRewardData data;
    BundleDetailsPopupUIPanel* panel = nullptr;
    BundleDetailsUI* widget = nullptr;
};

struct HeightCase {
    std::string name;
    std::vector<Models::BundleItemAmount> items;
    // Expected twice: as the return value of LoadBundle and as the height set on the container.
    float height;
    // An empty list also means that the whole guaranteed section is switched off.
    std::vector<std::string> lines;
};

// Without rows the card is 1050 high. The first row adds 340, giving 1390, and the second adds
// 240, giving 1630. A row holds four entries. The common rarity gets no row entry, so the second
// case has five items but four texts and still fits one row.
const HeightCase kHeights[] = {
    {"OnlyTheLowestRarity", {Rarity("Rarity_Common_Gear", 5, 5)}, 1050.0f, {}},
    {"FourRaritiesOneRow",
     {Rarity("Rarity_Common_Gear", 5, 5), Rarity("Rarity_Rare_Gear", 2, 4), Rarity("Rarity_Epic_Gear", 3, 3),
      Rarity("Rarity_Legendary_Gear", 1, 1), Rarity("Rarity_Rare_Character", 1, 2)},
     1390.0f,
     {"x2-4", "x3", "x1", "x1-2"}},
    {"FiveRaritiesTwoRows",
     {Rarity("Rarity_Rare_Gear", 1, 1), Rarity("Rarity_Epic_Gear", 1, 1),
      Rarity("Rarity_Legendary_Gear", 1, 1), Rarity("Rarity_Rare_Character", 1, 1),
      Rarity("Rarity_Epic_Character", 6, 6)},
     1630.0f,
     {"x1", "x1", "x1", "x1", "x6"}},
};

class BundleDetailsHeights : public BundleDetailsTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(BundleDetailsHeights, TheHeightFollowsTheGuaranteedRarityRows) {
    const HeightCase& c = GetParam();
    // Loaded twice: the second load replaces the first's lines.
    widget->LoadBundle(Bundle("Bag_Test", c.items));
    harness.Step();
    // The same bundle again must give the same height and the same rows; rows added to the old
    // ones instead of replacing them would show up as doubled texts in Lines().
    EXPECT_FLOAT_EQ(widget->LoadBundle(Bundle("Bag_Test", c.items)), c.height);
    harness.Step();
    EXPECT_FLOAT_EQ(widget->heightContainer.Get()->sizeDelta().y, c.height);
    EXPECT_EQ(widget->guaranteedItemsContainer.Get()->activeSelf(), !c.lines.empty());
    EXPECT_EQ(Lines(), c.lines);
}
INSTANTIATE_TEST_SUITE_P(Bags, BundleDetailsHeights, ::testing::ValuesIn(kHeights),
                         [](const auto& info) { return info.param.name; });

TEST_F(BundleDetailsTest, ABagNamedByATextIdShowsItWithTheWordBagAndItsSubtitle) {
    BundleModel bag =
        Bundle("Bag_Named", {Rarity("Rarity_Common_Gear", 4, 4), Rarity("Rarity_Rare_Gear", 2, 2)});
    bag.details = std::make_shared<Models::BundleDetails>();
    bag.details->displayNameLocalizationId = "BAG_EPIC_NAME";
    bag.details->subtitleLocaleId = "BAG_EPIC_SUB";
    widget->LoadBundle(bag);
    EXPECT_EQ(widget->bundleName.Get()->text(), "Epic Bag");
    EXPECT_TRUE(widget->bundleSubtitle.Get()->gameObject()->activeSelf());
    EXPECT_EQ(widget->bundleSubtitle.Get()->text(), "Great things");
    // 4 common and 2 rare make 6: the total includes the common rarity, although that has no line
    // of its own.
    EXPECT_EQ(widget->totalDetails.Get()->amountLabel->text(), "x6");

    // With the text id gone the plain display name is shown as it is, without the word for bag.
    // The subtitle id is still set at this point, yet the subtitle object is hidden.
    bag.details->displayNameLocalizationId.clear();
    bag.details->displayName = "Golden";
    widget->LoadBundle(bag);
    EXPECT_EQ(widget->bundleName.Get()->text(), "Golden");
    EXPECT_FALSE(widget->bundleSubtitle.Get()->gameObject()->activeSelf());
}

TEST_F(BundleDetailsTest, AWrapperShowsTheInnerBundleAndASelfWrapperStops) {
    Configure(Bundle("Inner", {Rarity("Rarity_Epic_Gear", 3, 3)}));
    Configure(Bundle("Outer", {Wrap("Inner")}));
    Configure(Bundle("Loop", {Wrap("Loop")}));
    Configure(Bundle("PingA", {Wrap("PingB")}));
    Configure(Bundle("PingB", {Wrap("PingA")}));
    EXPECT_EQ(BundleDetailsUI::Unwrap(data.config->bundleConfig->bundleModelsDict.at("Outer")).id, "Inner");
    // The height and the "x3" come from Inner's single epic entry: one row, so 1390. The wrapper
    // itself adds nothing to the content.
    EXPECT_FLOAT_EQ(widget->LoadBundle(data.config->bundleConfig->bundleModelsDict.at("Outer")), 1390.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"x3"}));
    EXPECT_EQ(BundleDetailsUI::Unwrap(data.config->bundleConfig->bundleModelsDict.at("Loop")).id, "Loop");
    // Shows that a two-bundle loop is noticed and not merely cut off by the hop limit: eight hops
    // from PingA, an even number, would end on PingA again.
    EXPECT_EQ(BundleDetailsUI::Unwrap(data.config->bundleConfig->bundleModelsDict.at("PingA")).id, "PingB");
    // A chain longer than the limit stops there.
    for (int i = 0; i < 12; ++i)
        Configure(Bundle("Chain" + std::to_string(i), {Wrap("Chain" + std::to_string(i + 1))}));
    // Eight hops lead from Chain0 to Chain8. That bundle is itself a wrapper around Chain9, so a
    // caller can get a wrapper back from a chain this long.
    EXPECT_EQ(BundleDetailsUI::Unwrap(data.config->bundleConfig->bundleModelsDict.at("Chain0")).id, "Chain8");
}

// The panel gets only an id through its options, so the bundle must be configured before Init. Two
// rarities fill part of one row, which gives the same 1390 as a full row.
TEST_F(BundleDetailsTest, ThePopupSizesItsCardToTheContent) {
    Configure(Bundle("Bag_Four", {Rarity("Rarity_Rare_Gear", 1, 1), Rarity("Rarity_Epic_Gear", 1, 1)}));
    auto options = std::make_shared<BundleDetailsPopupOptions>();
    options->bundleId = "Bag_Four";
    panel->Init(options);
    EXPECT_FLOAT_EQ(panel->offsetContainer.Get()->sizeDelta().y, 1390.0f);
}

}  // namespace
}  // namespace rewardstest
