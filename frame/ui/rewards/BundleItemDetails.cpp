/*
 * Fills one reward entry with an amount text and a rarity icon, taken from a bundle item, a
 * guaranteed rarity or a whole bundle. The three loaders write to the same label and icon, so the
 * last call decides what is shown. The visual state is applied separately, through the label's
 * alpha and the icon's material.
 */
#include "frame/ui/rewards/BundleItemDetails.h"

#include "frame/helpers/SceneObjectExtensions.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardAmountText.h"
#include "frame/ui/rewards/RewardVisualLook.h"
#include "online/ProfileHelpers/BundleExtensions.h"

void BundleItemDetails::LoadBundleItemAmount(const BundleItemAmount& bundleItemAmount,
                                             const std::string& previewIcon) {
    // Only the "x" is added here; the amount text supplies the rest, so a range of 2 to 5 reads
    // "x2-5".
    if (engine::Label* label = amountLabel.Get())
        label->SetText("x" + RewardAmountText::Of(bundleItemAmount.amount.get()));
    if (CurrencyRarityUI* rarity = rarityUI.Get()) rarity->SelectRarityIcon(previewIcon);
}

void BundleItemDetails::LoadItem(const std::string& rarityId, const ValueRange& amount) {
    if (engine::Label* label = amountLabel.Get()) label->SetText("x" + RewardAmountText::Of(&amount));
    // The rarity id doubles as the icon name, whereas a whole bundle names its icon in shardIcon.
    if (CurrencyRarityUI* rarity = rarityUI.Get()) rarity->SelectRarityIcon(rarityId);
}

void BundleItemDetails::LoadBundle(const BundleModel& bundleModel) {
    // Kept in a local so the pointer handed to the count stays valid during the call.
    const auto config = IRewardDataSource::Config();
    if (engine::Label* label = amountLabel.Get())
        label->SetText("x" + std::to_string(BundleExtensions::GetTotalItemCount(&bundleModel, config.get())));
    if (CurrencyRarityUI* rarity = rarityUI.Get()) rarity->SelectRarityIcon(bundleModel.shardIcon);
}

void BundleItemDetails::SetRewardVisualState(RewardVisualStateEnum visualState) {
    const RewardVisualLook look = RewardVisualLook::Of(uiGenericData.get(), visualState);
    if (engine::Label* label = amountLabel.Get()) UIImageExtensions::SetAlpha(label, look.textTransparency);
    if (CurrencyRarityUI* rarity = rarityUI.Get()) {
        if (engine::Image* image = rarity->image.Get()) image->SetMaterial(look.iconMaterial);
    }
}
