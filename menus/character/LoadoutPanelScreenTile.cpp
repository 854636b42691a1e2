#include "menus/character/LoadoutPanelScreenTile.h"

#include "frame/ui/BaseUIContainer.h"

void LoadoutPanelScreenTile::OnClick() {
    // The menu holds no skin or celebration screen yet, so these taps change nothing.
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->ShowPanel(screen_);
}
