/*
 * Slides the left button group between two X positions and refreshes the counters' animation
 * destinations, skipping scene references that are not set.
 */
#include "menus/bars/TopBarUIPanel.h"

#include "engine/tween/Tweens.h"

void TopBarUIPanel::ShowBackButton() {
    MoveLeftButtons(0.0f);
}

void TopBarUIPanel::HideBackButton() {
    MoveLeftButtons(-backButtonOffset);
}

void TopBarUIPanel::MoveLeftButtons(float x) {
    engine::Transform* group = leftButtonsContainer.Get();
    if (group == nullptr) return;
    // Ends a slide still under way, so two tweens cannot pull the group towards different X
    // values.
    engine::Tweens::Kill(group);
    engine::Vector3 position = group->localPosition();
    position.x = x;
    engine::Tweens::LocalMove(group, position, backButtonAnimationDuration);
}

void TopBarUIPanel::InAnimationFinished() {
    for (const engine::Ref<CurrencyHolder>* holder : {&coinsHolder, &gemsHolder, &ticketHolder})
        if (CurrencyHolder* counter = holder->Get()) counter->ForceUpdateAnimationDestination();
}
