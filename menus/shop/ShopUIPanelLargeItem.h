#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "menus/shop/ShopUIBaseItem.h"

// A special offer shown on its own: a title, an optional countdown, and the bundle in the layout for its
// number of entries.
class ShopUIPanelLargeItem : public ShopUIBaseItem {
public:
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> timer;

    void LoadItem(ItemPtr item, std::shared_ptr<Online::Timer> itemTimer) override;
    void LoadLayout(const std::string& bundleId) override;
    void SetPurchaseCap(std::int32_t purchased, std::int32_t cap) override;

protected:
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }

private:
    void WriteTimer();

    std::shared_ptr<Online::Timer> itemTimer_;
};
