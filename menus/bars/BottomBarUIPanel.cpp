/*
 * After the base handling, passes the finished entrance animation on to the career button.
 */
#include "menus/bars/BottomBarUIPanel.h"

#include "menus/bars/TopBarCareerButton.h"

void BottomBarUIPanel::InAnimationFinished() {
    BaseUIPanel::InAnimationFinished();
    if (TopBarCareerButton* career = careerButton.Get()) career->InAnimationFinished();
}
