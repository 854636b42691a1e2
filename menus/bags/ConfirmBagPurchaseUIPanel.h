/*
 * Declares the purchase confirmation variant for bundles, which takes its own options type and
 * hooks its details into the base panel through the Load override.
 */
#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "menus/shop/ConfirmPurchaseUIPanel.h"
#include "menus/shop/ShopItemLayout.h"

// Adds no members: the type alone lets Accept tell these options from other purchase options, for
// which its cast gives null.
class ConfirmBagPurchaseUIPanelOptions : public ConfirmPurchaseUIPanelOptions {};

// Panel ConfirmBagPurchasePopup: a bundle or bag, with its name and contents.
class ConfirmBagPurchaseUIPanel : public ConfirmPurchaseUIPanel {
public:
    // Scene data: the bundle's details.
    engine::Ref<engine::Label> bundleName;
    engine::Ref<engine::Transform> contentsContainer;

protected:
    std::shared_ptr<ConfirmPurchaseUIPanelOptions> Accept(const UIPanelOptionsPtr& options) const override {
        return std::dynamic_pointer_cast<ConfirmBagPurchaseUIPanelOptions>(options);
    }
    void Load() override;
    const char* Name() const override { return "ConfirmBagPurchaseUIPanel"; }

private:
    void ClearDetails();
};
