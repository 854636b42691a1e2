/*
 * Shows a gold or gem pack with its amount and a picture of a pile. The amount is matched against
 * the thresholds of its currency, and the resulting index selects the one picture to switch on.
 */
#include "menus/shop/ConfirmCoinPurchaseUIPanel.h"

#include <algorithm>
#include <string>

BagRewardCurrencyPrefabs ConfirmCoinPurchaseUIPanel::DefaultPiles() {
    BagRewardCurrencyPrefabs piles;
    piles.coinAmounts = {0, 1000, 10000, 25000, 50000, 100000};
    piles.gemAmounts = {0, 100, 200, 500, 1000, 5000};
    return piles;
}

int ConfirmCoinPurchaseUIPanel::PileIndex(const std::vector<int>& thresholds, int amount) {
    const int bracket = BagRewardCurrencyPrefabs::BracketOf(thresholds, amount);
    // A negative bracket means that none matched. Six thresholds then give index 5, and an empty
    // list gives 0 instead of -1.
    return bracket >= 0 ? bracket : std::max(static_cast<int>(thresholds.size()) - 1, 0);
}

void ConfirmCoinPurchaseUIPanel::Load() {
    // The static cast relies on Accept, which lets only this options type through, and on Init,
    // which calls Load only with options set.
    const auto* options = static_cast<const ConfirmCoinPurchaseUIPanelOptions*>(myOptions.get());
    const bool gems = options->CurrencyType == ConfirmCoinPurchaseUIPanelOptions::BuyCurrencyType::Gems;
    if (engine::Label* label = (gems ? gemsAmountLabel : coinsAmountLabel).Get())
        label->SetText(std::to_string(options->amount));
    if (engine::GameObject* go = coinIconsContainer.Get()) go->SetActive(!gems);
    if (engine::GameObject* go = gemIconsContainer.Get()) go->SetActive(gems);
    const auto& row = gems ? gemIcons : coinIcons;
    const int index =
        PileIndex(gems ? currencyPrefabs.gemAmounts : currencyPrefabs.coinAmounts, options->amount);
    const int shown = std::min(index, static_cast<int>(row.size()));
    // Every picture is set, not just the chosen one, so that a pile from an earlier load goes off.
    for (int k = 0; k < static_cast<int>(row.size()); ++k)
        if (engine::GameObject* go = row[static_cast<std::size_t>(k)].Get()) go->SetActive(k == shown);
}
