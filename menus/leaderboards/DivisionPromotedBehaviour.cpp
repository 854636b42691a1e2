/*
 * Fills the promoted view with the icons of the old and new division, the new division's name and
 * the reward group. Both icons come from the same sprite list, looked up by division id.
 */
#include "menus/leaderboards/DivisionPromotedBehaviour.h"

#include "menus/leaderboards/BoardSupport.h"

void DivisionPromotedBehaviour::Init(std::int32_t previousDivisionId, std::int32_t divisionId,
                                     bool rewardWaiting) {
    // A division without a sprite leaves the image as it was.
    if (const engine::Sprite* sprite = board_support::ByDivision(divisionIconSprites, previousDivisionId))
        if (engine::Image* image = oldDivisionIcon.Get()) image->SetSprite(*sprite);
    if (engine::Label* label = newDivision.Get())
        label->SetText(board_support::Localized(board_support::DivisionModelOrEmpty(divisionId).name));
    if (const engine::Sprite* sprite = board_support::ByDivision(divisionIconSprites, divisionId))
        if (engine::Image* image = divisionIcon.Get()) image->SetSprite(*sprite);
    haveReward = rewardWaiting;
    board_support::SetActive(reward, haveReward);
}
