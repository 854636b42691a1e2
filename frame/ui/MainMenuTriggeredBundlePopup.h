#pragma once

#include "frame/spine/GlobalCallbacks.h"
#include "frame/spine/SceneLoadEvents.h"
#include "frame/ui/BasePopup.h"

namespace Online::Server::Models {
struct BundlePormotionPopupData;
}

// The bundle offer popup of the shop screens. The frame only opens it
// (PopupFactory::ShowMainMenuTriggeredPopup); the shop screens derive the real offer from it and fill
// LoadBundle: look the bundle up, show its contents, price, title and tag, and count down to the offer's end.
// The offer belongs to the menu: when a match or minigame scene takes over, an offer still open closes, so it
// never stays over the game with the input block it took.
class MainMenuTriggeredBundlePopup : public BasePopup {
public:
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;
    using BundlePormotionPopupData = Online::Server::Models::BundlePormotionPopupData;

    // Without an item there is no bundle to offer, so the popup closes at once. The shop's offer keeps its
    // own copies of the item and its promotion: the records belong to the cached configuration.
    virtual void LoadBundle(BaseShopItemModel* item, BundlePormotionPopupData* promoData);
    void CleanUp() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnGameLoad();
    void StopWatchingGameLoad();

    bool watchingGameLoad_ = false;
};
