/*
 * Opens the shop at the set location after closing other panels, unless it is already open or the
 * gate gives no container.
 */
#include "menus/bars/TopBarShopButton.h"

#include <memory>
#include <vector>

#include "frame/sound/SoundManager.h"

void TopBarShopButton::OnClick() {
    if (BaseUIContainer* open = BaseUIContainer::instance(); open && open->IsOpen(UIPanel::ShopMenu)) return;
    BaseUIContainer* container = gate_.Container(UIPanel::ShopMenu, "TopBarShopButton");
    if (container == nullptr) return;
    // Played only once the click has passed both checks above.
    if (SoundManager* sound = SoundManager::instance()) sound->PlaySound(SoundType::NeutralClick);
    container->CloseAllExcept(std::vector<UIPanel>{UIPanel::TopBar, UIPanel::BottomBar});
    auto options = std::make_shared<ShopUIPanelOptions>();
    options->openLocation = location;
    container->ShowPanel(UIPanel::ShopMenu, options);
}
