/*
 * Shows the options panel only if the gate hands over a container.
 */
#include "menus/bars/TopBarOptionsButton.h"

void TopBarOptionsButton::OnClick() {
    if (BaseUIContainer* container = gate_.Container(UIPanel::OptionsMenu, "TopBarOptionsButton"))
        container->ShowPanel(UIPanel::OptionsMenu);
}
