#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/currency/CurrencyAndIconUI.h"
#include "online/models/ShopRecords.h"
#include "online/models/TimerRecords.h"

// One shop item: its price, tag, purchase cap and bundle contents, and the buy button where its purchase
// starts. Items paid with the game's currencies are confirmed first, in the popup that fits the bundle.
// Real-money items cannot be bought here (the desktop build has no store): they show "not available".
class ShopUIBaseItem : public engine::Behaviour {
public:
    using BaseShopItemModel = Online::Server::Models::BaseShopItemModel;
    using ItemPtr = std::shared_ptr<BaseShopItemModel>;

    // Scene data.
    engine::Ref<CurrencyAndIconUI> cost;
    engine::Ref<engine::Transform> layoutContainer;
    engine::Ref<engine::GameObject> tagContainer;
    engine::Ref<engine::Label> tagText;
    engine::Ref<engine::GameObject> purchaseCapContainer;
    engine::Ref<engine::GameObject> singlePurchaseText;
    engine::Ref<engine::Label> purchaseCapText;
    // The text id of the cap label, with {0} the purchases left and {1} the cap; empty shows "left/cap".
    std::string purchaseCapTextId;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<engine::GameObject> buyButtonOverlay;
    // The layout template of the bundle contents; empty takes the registry's small-tile layout.
    std::string layoutTemplate;

    ItemPtr myItem;

    virtual void LoadItem(ItemPtr item, std::shared_ptr<Online::Timer> itemTimer);
    virtual void UpdateState();
    virtual void LoadLayout(const std::string& bundleId);
    virtual void LoadPurchaseCap(const BaseShopItemModel& item);
    virtual void SetPurchaseCap(std::int32_t purchased, std::int32_t cap);

    // Bound to the buy button.
    void OnClick();

    // The tag text: "4xValue" by its text, any other tag upper-cased; empty for no tag.
    static std::string TagText(const std::string& tag);
    // Purchases of the item in the shop profile, else in the first recurrent section save holding it.
    static std::int32_t PurchasesMade(const std::string& itemId);
    // Starts the purchase with the fly-in from the source (when it still exists).
    static void StartPurchase(const ItemPtr& item, const engine::Ref<engine::Transform>& flyInSource);

protected:
    void LoadTag(const BaseShopItemModel& item);
    void ShowLayout(const std::string& templateName, const Online::Server::Models::BundleModel& bundle);
};
