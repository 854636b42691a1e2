#pragma once

#include "engine/core/Behaviour.h"
#include "frame/ui/ShopUIPanelOptions.h"
#include "menus/home/MenuEntryGate.h"

// A way into the shop (a counter's "+", say): keeps only the two bars and opens the shop on its location.
class TopBarShopButton : public engine::Behaviour {
public:
    // Scene data.
    ShopUIPanelOptions::OpenLocation location = ShopUIPanelOptions::OpenLocation::BottomBarButton;

    void OnClick();

private:
    MenuEntryGate gate_;
};
