#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/MainMenuTriggeredBundlePopup.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "frame/ui/rewards/RankingRewardDetailsUI.h"
#include "online/models/BagRecords.h"
#include "online/models/ShopRecords.h"

struct LocalPurchaseFinished;

// The triggered shop offer over the main menu: the bundle's contents, price, title, optional tag and a
// countdown to the offer's end. Buying hides it while the purchase runs; success closes it, a failure
// brings it back. Closing removes its purchase listeners and gives back the loading panel it showed, so a
// purchase that ends after the popup has gone reaches nothing.
class MainMenuTriggeredBundleOfferPopup : public MainMenuTriggeredBundlePopup {
public:
    // Scene data.
    engine::Ref<RankingRewardDetailsUI> rewardDetails;
    engine::Ref<engine::Button> buyButtonRef;
    engine::Ref<CurrencyAndIconUI> buyButtonTextRef;
    engine::Ref<engine::Label> expiresInRef;
    engine::Ref<engine::Label> titleTextRef;
    engine::Ref<engine::GameObject> specialObject;
    engine::Ref<engine::Label> specialTextRef;

    // Runtime.
    std::shared_ptr<BaseShopItemModel> shopItem;
    std::optional<BundlePormotionPopupData> promoData;

    void LoadBundle(BaseShopItemModel* item, BundlePormotionPopupData* promoData) override;
    void OnBuyButtonPressed();
    void CleanUp() override;

    // The tag is hidden for an empty id or "none" in any case.
    static bool HidesTag(const std::string& tagId);
    bool Listening() const { return listeningStart_ || listeningEnd_; }

protected:
    void OnDestroy() override;

private:
    engine::Routine UpdateExpiresIn();
    void OnPurchaseStart();
    void OnPurchaseEnd(LocalPurchaseFinished* outcome);
    void StopListening();
    void ReleaseLoadingPanel();

    bool listeningStart_ = false;
    bool listeningEnd_ = false;
    bool showsLoadingPanel_ = false;
};
