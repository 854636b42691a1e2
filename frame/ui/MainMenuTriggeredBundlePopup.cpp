/*
 * Closes the offer when there is no item or a game load is announced. The watchingGameLoad_ flag
 * pairs each registration with one removal.
 */
#include "frame/ui/MainMenuTriggeredBundlePopup.h"

void MainMenuTriggeredBundlePopup::LoadBundle(BaseShopItemModel* item, BundlePormotionPopupData* promoData) {
    (void)promoData;
    if (item == nullptr) DisableObject();
}

void MainMenuTriggeredBundlePopup::OnEnable() {
    BasePopup::OnEnable();
    // Enabling again while registered must not add a second listener.
    if (watchingGameLoad_) return;
    SceneLoadEvents::OnGameLoad.Register<&MainMenuTriggeredBundlePopup::OnGameLoad>(this);
    watchingGameLoad_ = true;
}

void MainMenuTriggeredBundlePopup::OnDisable() {
    StopWatchingGameLoad();
}

void MainMenuTriggeredBundlePopup::OnDestroy() {
    // Does nothing if OnDisable already unregistered; otherwise the event would keep a destroyed
    // popup.
    StopWatchingGameLoad();
    BasePopup::OnDestroy();
}

void MainMenuTriggeredBundlePopup::StopWatchingGameLoad() {
    if (!watchingGameLoad_) return;
    SceneLoadEvents::OnGameLoad.Unregister<&MainMenuTriggeredBundlePopup::OnGameLoad>(this);
    watchingGameLoad_ = false;
}

void MainMenuTriggeredBundlePopup::OnGameLoad() {
    DisableObject();
}
