/*
 * Turns a click into a panel request, ignored while no container exists.
 */
#include "match/ui/PauseGameButton.h"

#include "frame/ui/BaseUIContainer.h"

void PauseGameButton::OnClick() {
    if (BaseUIContainer* ui = BaseUIContainer::instance()) ui->ShowPanel(UIPanel::PauseMenu);
}
