/*
 * Fills the purchase confirmation with the name and contents of the shop item's bundle. Load
 * empties the old details, finds the bundle in the game config, picks a name, and then
 * instantiates a layout that draws the items. It reads myOptions and its shopItem without a check,
 * so both must be set before it is called.
 */
#include "menus/bags/ConfirmBagPurchaseUIPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "frame/localization/LocalizationManager.h"
#include "frame/ui/UIPrefabsReferenceManager.h"
#include "frame/ui/rewards/IRewardDataSource.h"
#include "frame/ui/rewards/RewardConfigLookup.h"

void ConfirmBagPurchaseUIPanel::ClearDetails() {
    if (engine::Label* label = bundleName.Get()) label->SetText(std::string());
    if (engine::Transform* parent = contentsContainer.Get())
        for (int i = parent->childCount() - 1; i >= 0; --i)
            engine::Destroy(parent->GetChild(i)->gameObject());
}

void ConfirmBagPurchaseUIPanel::Load() {
    // An unknown bundle clears the details, so that the last item's never stand for this one.
    ClearDetails();
    const IRewardDataSource* data = IRewardDataSource::Instance();
    const auto config = data ? data->GameConfig() : nullptr;
    const auto* bundle = RewardConfigLookup::FindBundle(config.get(), myOptions->shopItem->bundleId);
    if (bundle == nullptr) return;
    if (engine::Label* label = bundleName.Get()) {
        // The name falls back in steps: localized bundle name, plain display name, then the shop
        // item's title if the bundle has no details, and otherwise empty.
        std::string name;
        if (bundle->details)
            name = !bundle->details->displayNameLocalizationId.empty()
                       ? LocalizationManager::Text(bundle->details->displayNameLocalizationId)
                       : bundle->details->displayName;
        else if (myOptions->shopItem->description)
            name = LocalizationManager::Text(myOptions->shopItem->description->titleId);
        label->SetText(name);
    }
    const UIPrefabsReferenceManager* registry = UIPrefabsReferenceManager::instance();
    engine::Transform* parent = contentsContainer.Get();
    if (registry == nullptr || parent == nullptr) return;
    // The layout template is chosen by the number of entries; a bundle that only wraps another one
    // counts as one entry here.
    const int count = static_cast<int>(bundle->items.size());
    if (engine::GameObject* go = engine::Templates::Instantiate(registry->GetShopItemLayout(count), parent))
        if (auto* layout = go->GetComponent<ShopItemLayout>()) layout->LoadBundleItems(*bundle);
}
