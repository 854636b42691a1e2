/*
 * Forwards the end of the panel's entrance animation to the career button, if one is set.
 */
#include "menus/shell/BottomBarUIPanel.h"

#include "menus/shell/TopBarCareerButton.h"

void BottomBarUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    if (TopBarCareerButton* career = careerButton.Get()) career->InAnimationFinished();
}
