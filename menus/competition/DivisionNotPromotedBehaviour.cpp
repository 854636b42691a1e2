/*
 * Picks the same-division or demoted view, sets up the division list, and shows the reward part
 * independently of the demotion result.
 */
#include "menus/competition/DivisionNotPromotedBehaviour.h"

#include "menus/competition/BoardSupport.h"

void DivisionNotPromotedBehaviour::Init(bool demoted, bool rewardWaiting) {
    board_support::Show(sameContainer, !demoted);
    board_support::Show(demotedContainer, demoted);
    if (AllDivisionsBehaviour* list = allDivisionContainer.Get()) list->Init();
    board_support::Show(rewardContainer, rewardWaiting);
}
