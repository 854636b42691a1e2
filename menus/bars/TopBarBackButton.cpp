/*
 * Closes the top panel on a click, if a container exists.
 */
#include "menus/bars/TopBarBackButton.h"

#include "frame/ui/BaseUIContainer.h"

void TopBarBackButton::OnClick() {
    if (BaseUIContainer* container = BaseUIContainer::instance()) container->CloseTopPanel();
}
