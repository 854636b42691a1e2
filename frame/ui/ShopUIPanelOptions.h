#pragma once

#include <cstdint>

#include "frame/ui/UIPanelOptions.h"

// Opens the shop on the part the player came from (the bottom bar, or the coin or gem counter of the top
// bar).
class ShopUIPanelOptions : public UIPanelOptions {
public:
    enum class OpenLocation : std::int32_t { BottomBarButton = 0, TopBarCoins = 1, TopBarGems = 2 };

    OpenLocation openLocation = OpenLocation::BottomBarButton;
};
