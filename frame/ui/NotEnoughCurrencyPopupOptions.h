#pragma once

#include <memory>

#include "frame/ui/UIPanelOptions.h"
#include "online/models/ShopRecords.h"

// Opens panel NotEnoughCurrencyPopup on the shop item the player could not pay for.
class NotEnoughCurrencyPopupOptions : public UIPanelOptions {
public:
    std::shared_ptr<Online::Server::Models::BaseShopItemModel> shopItem;
};
