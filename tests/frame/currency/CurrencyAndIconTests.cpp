/*
 * Checks which part of a price label is visible, what it says and which transform it offers as
 * icon position, after an amount, a text, a text id or a shop item has been loaded. A shared
 * fixture builds the label under a canvas and condenses the visibility of its five containers into
 * a string of digits, which the tests compare and also use to pick the label to read. Two tables
 * cover amounts by currency and items by purchase type, and single tests cover the spinner, a
 * missing icon and the switch between id-bound and plain text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/localization/LocalizedText.h"
#include "frame/rewards/RewardsTestSupport.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"

namespace rewardstest {
namespace {

using Models::BaseShopItemModel;
using Models::CurrencyValue;
using PurchaseType = BaseShopItemModel::PurchaseType;

// Builds a new label for each test, so no visibility, text or tween carries over from one to the
// next.
class PriceLabelTest : public RewardsWorld {
protected:
    PriceLabelTest() {
        // Stays alive until the constructor ends, so the whole label is built within it.
        BuildScope scope;
        ui = BuildPriceLabel(*Element("Price", canvas->transform()));
    }

    // Which of text, gems, coins, tickets and spinner show, as five digits.
    std::string Shown() const {
        std::string shown;
        for (const auto* c : {&ui->textCostContainer, &ui->gemsCostContainer, &ui->coinsCostContainer,
                              &ui->ticketCostContainer, &ui->loaderContainer})
            shown += ActiveSelf(*c) ? "1" : "0";
        return shown;
    }
    // Sits on the same object as the plain text label; its useTextId tells whether that label is
    // bound to a text id.
    LocalizedText* Localized() const { return ui->textCost->gameObject()->GetComponent<LocalizedText>(); }
    std::string IconName() const {
        // The fallback cannot be mistaken for an object's name, and it avoids reading through an
        // unset icon position.
        return ui->iconPosition ? ui->iconPosition->gameObject()->name() : "<none>";
    }

    CurrencyAndIconUI* ui = nullptr;
};

// One amount and all that must follow from it: the visibility digits, the text and the name of the
// icon object.
struct AmountCase {
    std::string name;
    CurrencyValue value;
    bool plus;
    std::string shown;
    std::string text;
    std::string icon;
};

// The base already is a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class Amounts : public PriceLabelTest, public ::testing::WithParamInterface<AmountCase> {};

TEST_P(Amounts, TheAmountGoesBesideItsCurrencysIcon) {
    const AmountCase& c = GetParam();
    ui->showPlusSign = c.plus;
    // This and the spinner below put the label in the opposite state first, so the test shows that
    // SetText unbinds the id and stops the tween, not merely that both were off.
    Localized()->useTextId = true;
    ui->ShowSpinner();
    ui->SetText(c.value);
    EXPECT_EQ(Shown(), c.shown);
    // Reads the label of the container that is expected to show. If no currency digit is set, the
    // amount must be in the plain text label.
    const engine::Label* label = c.shown[1] == '1'   ? ui->textGemsCost.Get()
                                 : c.shown[2] == '1' ? ui->textCoinsCost.Get()
                                 : c.shown[3] == '1' ? ui->textTicketCost.Get()
                                                     : ui->textCost.Get();
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(IconName(), c.icon);
    EXPECT_FALSE(Localized()->useTextId);
    EXPECT_FALSE(engine::Tweens::IsTweening(ui->loaderSpinner.Get()));
}

// The plus sign goes only before amounts above 0: 15 gives +15, 0 stays 0 and -5 keeps its minus.
// A currency without a container of its own uses the text container and still gets the sign.
INSTANTIATE_TEST_SUITE_P(
    Values, Amounts,
    ::testing::Values(
        AmountCase{"GemsWithPlus", {"Currency_Gems", 15}, true, "01000", "+15", "GemsIcon"},
        AmountCase{"ZeroHasNoPlus", {"Currency_Gems", 0}, true, "01000", "0", "GemsIcon"},
        AmountCase{"NegativeGold", {"Currency_Gold", -5}, true, "00100", "-5", "CoinsIcon"},
        AmountCase{"GoldWithoutPlus", {"Currency_Gold", 1200}, false, "00100", "1200", "CoinsIcon"},
        AmountCase{"Tickets", {"Currency_Tournament_Ticket", 3}, false, "00010", "3", "TicketsIcon"},
        AmountCase{"OtherCurrencyAsText", {"Shard_Kim", 7}, true, "10000", "+7", "Text"}),
    [](const ::testing::TestParamInfo<AmountCase>& info) { return info.param.name; });

TEST_F(PriceLabelTest, AContainerWithoutAnImageIsItsOwnIconPosition) {
    // Removed at once and not at the end of a frame, because SetText looks for the icon right
    // afterwards.
    engine::DestroyImmediate(ui->gemsCostContainer->transform()->Find("GemsIcon")->gameObject());
    ui->SetText(CurrencyValue{"Currency_Gems", 1});
    // Gems is the name of the container itself, which takes the place of the missing image.
    EXPECT_EQ(IconName(), "Gems");
}

TEST_F(PriceLabelTest, AnEmptyTextOrIdShowsTheTurningSpinner) {
    for (bool byId : {false, true}) {
        SCOPED_TRACE(byId);
        // Leaves the spinner hidden and still before each round, so the second round has to start
        // it again.
        ui->SetText(CurrencyValue{"Currency_Gold", 3});
        if (byId)
            ui->SetTextId("");
        else
            ui->SetText(std::string());
        EXPECT_EQ(Shown(), "00001");
        // The icon position moves on from the coins icon of the amount before.
        EXPECT_EQ(IconName(), "Text");
        const float before = ui->loaderSpinner->localEulerAngles().z;
        harness.StepFrames(3);
        // Comparing for inequality proves that the spinner turns without fixing its speed or
        // direction.
        EXPECT_NE(ui->loaderSpinner->localEulerAngles().z, before);
        EXPECT_TRUE(engine::Tweens::IsTweening(ui->loaderSpinner.Get()));
    }
}

TEST_F(PriceLabelTest, TextsReplaceTheSpinnerAndAPlainTextIsNotOverwrittenByAnOldId) {
    // Loaded before SetTextId, which has to find the text for the id.
    LoadTexts({{"BAG_CLAIM", "Claim"}, {"SHOP_BUTTON_WATCH_AD", "Watch"}});
    ui->ShowSpinner();
    ui->SetTextId("BAG_CLAIM");
    EXPECT_EQ(Shown(), "10000");
    EXPECT_EQ(ui->textCost->text(), "Claim");
    EXPECT_TRUE(Localized()->useTextId);
    EXPECT_FALSE(engine::Tweens::IsTweening(ui->loaderSpinner.Get()));

    // Wrapped in std::string to name the overload for plain text, since SetText also takes a
    // currency amount.
    ui->SetText(std::string("12:00"));
    EXPECT_EQ(ui->textCost->text(), "12:00");
    // A language change refreshes labels bound to ids; this one no longer is.
    LocalizationManager::instance()->ChangeLocale("EN-US");
    EXPECT_EQ(ui->textCost->text(), "12:00");
    EXPECT_EQ(IconName(), "Text");
}

// One purchase type with its cost items, and what the label must show for them.
struct CostCase {
    std::string name;
    PurchaseType type;
    std::vector<Models::BundleItemAmount> costItems;
    std::string shown;
    std::string text;  // of the shown label; empty for the spinner
};

class ItemCosts : public PriceLabelTest, public ::testing::WithParamInterface<CostCase> {
protected:
    // The base constructor has already built the label when the texts are loaded. The free and the
    // ad case read their words from here.
    ItemCosts() { LoadTexts({{"BAG_CLAIM", "Claim"}, {"SHOP_BUTTON_WATCH_AD", "Watch"}}); }
};

TEST_P(ItemCosts, ThePriceFollowsThePurchaseType) {
    const CostCase& c = GetParam();
    BaseShopItemModel item;
    item.purchaseType = c.type;
    // Every case gets a bundle, even if it is empty, so free, ad and store items are tested with a
    // cost list that is present but has no entries.
    item.inGameCostBundle = std::make_shared<Models::BundleModel>();
    item.inGameCostBundle->items = c.costItems;
    ui->LoadItemCost(&item);
    EXPECT_EQ(Shown(), c.shown);
    // The spinner has no text to compare, so the digits are the whole check.
    if (c.text.empty()) return;
    // No case expects the ticket container, so its digit is not looked at here.
    const engine::Label* label = c.shown[1] == '1'   ? ui->textGemsCost.Get()
                                 : c.shown[2] == '1' ? ui->textCoinsCost.Get()
                                                     : ui->textCost.Get();
    EXPECT_EQ(label->text(), c.text);
}

// Costs of one item appear like amounts, in the container of their currency. They read 50 and not
// +50, because showPlusSign is not switched on here.
INSTANTIATE_TEST_SUITE_P(
    Types, ItemCosts,
    ::testing::Values(
        CostCase{"FreeIsClaim", PurchaseType::Free, {}, "10000", "Claim"},
        CostCase{"InGameShowsTheCost", PurchaseType::Ingame, {Currency("Currency_Gems", 50)}, "01000", "50"},
        CostCase{"ConversionShowsTheCost",
                 PurchaseType::CoinsGemsConversion,
                 {Currency("Currency_Gold", 300)},
                 "00100",
                 "300"},
        // A cost bundle of any other size has no single price: the none-currency's 0 as text.
        CostCase{"TwoCostItemsHaveNoPrice",
                 PurchaseType::Ingame,
                 {Currency("Currency_Gold", 300), Currency("Currency_Gems", 5)},
                 "10000",
                 "0"},
        CostCase{"AdsIsWatch", PurchaseType::Ads, {}, "10000", "Watch"},
        CostCase{"StorePurchaseWaitsForItsPrice", PurchaseType::Iap, {}, "00001", ""}),
    [](const ::testing::TestParamInfo<CostCase>& info) { return info.param.name; });

// A null item is accepted and treated like a price that is not known yet.
TEST_F(PriceLabelTest, NoItemShowsTheSpinner) {
    ui->LoadItemCost(nullptr);
    EXPECT_EQ(Shown(), "00001");
}

}  // namespace
}  // namespace rewardstest
