#include "frame/ui/MainMenuTriggeredBundlePopup.h"

void MainMenuTriggeredBundlePopup::LoadBundle(BaseShopItemModel* item, BundlePormotionPopupData* promoData) {
    (void)promoData;
    if (item == nullptr) DisableObject();
}
