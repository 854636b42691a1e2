/*
 * Shows either the stayed or the demoted group, fills the list of all divisions and shows the
 * reward group if one waits.
 */
#include "menus/leaderboards/DivisionNotPromotedBehaviour.h"

#include "menus/leaderboards/BoardSupport.h"

void DivisionNotPromotedBehaviour::Init(bool demoted, bool rewardWaiting) {
    board_support::SetActive(sameContainer, !demoted);
    board_support::SetActive(demotedContainer, demoted);
    if (AllDivisionsBehaviour* list = allDivisionContainer.Get()) list->Init();
    board_support::SetActive(rewardContainer, rewardWaiting);
}
