#pragma once

#include <string>

#include "online/models/GameConfigRecords.h"
#include "online/models/ShopRecords.h"

class ShopItemModelExtensions {
public:
    // The developer panel's buy label: "Free", the in-game cost as "100 GOLD", "Watch ad", the price as
    // "$4.99"; the empty text for any other kind, for an item without a price record, or without an item.
    static std::string GetDebugBuyButtonLabel(const Online::Server::Models::BaseShopItemModel* item,
                                              const Online::Server::Models::PublicGameConfig* config);
};
