#pragma once

#include <cstdint>
#include <string>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "online/models/ShopRecords.h"

// Offer popups for shop bundles: at most one per main-menu visit, and one right after an epic or legendary
// character upgrade for a bundle holding that character's shards. Which items may be offered, with which
// design, and how long before the same item is offered again comes from the configuration's promotion
// table; the time of the next allowed showing is a local preference ("show_offer_" + item id, Unix seconds,
// an int: valid until 2038, computed in 64 bits). The designs are templates loaded in the background; a
// design that is not loaded, or a template that is no offer popup, offers nothing. Main thread only.
class BundlePromotionManager : public PersistentSingleton<BundlePromotionManager> {
public:
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;

    static constexpr const char* PreferencePrefix = "show_offer_";

    // The designs' data asset (scene data).
    std::string bundlePromotionAssetData;
    // Design id -> template name.
    engine::OrderedMap<std::string, std::string> loadedAssets;
    bool assetsLoaded = false;

    void OnEnterMainMenu();
    void OnCharacterUpgraded(std::string charId);
    // Shows the item's offer when everything allows it, and records its cooldown.
    bool TryToTriggerOffer(const std::shared_ptr<BaseShopItemModel>& item);
    bool PromotionRunning() const { return showRandomOfferRoutine.IsRunning(); }

protected:
    void OnAwake() override;
    void Start() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override { ResetInstance(); }

private:
    engine::Routine LoadAssetsSilently();
    engine::Routine DelayShowAnyPromotions();
    engine::Routine OnCharacterUpgradedRoutine(std::string charId);

    engine::RoutineHandle showRandomOfferRoutine;
    bool listening_ = false;
};
