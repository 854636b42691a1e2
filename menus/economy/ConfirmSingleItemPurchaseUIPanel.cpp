/*
 * Fills the confirmation popup for a shop bundle that gives one character or gear item. Accept
 * narrows the general panel options to this panel's own type, and Load relies on that when it
 * casts them back. Load then replaces the card and sets the name and amount, taking what it shows
 * from the bundle's first entry.
 */
#include "menus/economy/ConfirmSingleItemPurchaseUIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"
#include "menus/economy/ShopItemLayout.h"

using Online::Server::Models::RarityType;

std::shared_ptr<ConfirmPurchaseUIPanelOptions> ConfirmSingleItemPurchaseUIPanel::Accept(
    const UIPanelOptionsPtr& options) const {
    // Options of another type become null here without a log line; only the right type with a
    // wrong item type is reported.
    auto single = std::dynamic_pointer_cast<ConfirmSingleItemPurchaseUIPanelOptions>(options);
    if (single && single->itemType != RarityType::Character && single->itemType != RarityType::Gear) {
        engine::Log::Error("Invalid item type " + std::to_string(static_cast<int>(single->itemType)) +
                           " passed to ConfirmSingleItemPurchaseUIPanel");
        return nullptr;
    }
    return single;
}

void ConfirmSingleItemPurchaseUIPanel::Load() {
    const auto* options = static_cast<const ConfirmSingleItemPurchaseUIPanelOptions*>(myOptions.get());
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    engine::Transform* parent = cardContainer.Get();
    // Counting down keeps the indices still to be visited valid, whether or not Destroy detaches a
    // child at once.
    if (parent != nullptr)
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());

    // The model of the item; a missing one shows no card.
    bool known = false;
    if (config && options->itemType == RarityType::Character && config->charactersConfig)
        known = config->charactersConfig->characterModelsDict.contains(options->itemId);
    if (config && options->itemType == RarityType::Gear && config->gearConfig)
        known = config->gearConfig->gearModelsDict.contains(options->itemId);

    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), myOptions->shopItem->bundleId);
    // A missing bundle or data source clears the label, so the name of an earlier item cannot
    // stay.
    if (engine::Label* label = itemName.Get())
        label->SetText(bundle && !bundle->items.empty() && data
                           ? data->GetCurrencyDetails(bundle->items.front().referenceId).displayName
                           : std::string());
    // The item id from the options only decides whether a card is shown; the card itself is built
    // from the bundle entry.
    if (known && bundle && !bundle->items.empty() && parent != nullptr)
        ShopItemLayout::SpawnCard(bundle->items.front(), parent, std::string());

    engine::Label* amount = amountLabel.Get();
    if (amount == nullptr) return;
    // An amount makes sense for exactly one entry, so none, or two and more, hide the label.
    if (bundle == nullptr || bundle->items.size() >= 2 || bundle->items.empty()) {
        amount->gameObject()->SetActive(false);
        return;
    }
    const auto& entry = bundle->items.front();
    const int value = ShopItemLayout::AsInt(entry);
    const LocalizationManager* texts = LocalizationManager::instance();
    amount->SetText(texts ? texts->GetStringF("SHOP_GET_N", std::to_string(value))
                          : LocalizationManager::Text("SHOP_GET_N"));
    // An earlier load may have hidden the label, so it has to be switched on again.
    amount->gameObject()->SetActive(true);
}
