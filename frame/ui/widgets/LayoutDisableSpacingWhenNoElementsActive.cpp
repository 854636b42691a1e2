/*
 * Checks on every update whether a child is shown and enables or disables the layout group to
 * match. Just the group is switched, not the element, so the check keeps running and sees a child
 * come back.
 */
#include "frame/ui/widgets/LayoutDisableSpacingWhenNoElementsActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

engine::LayoutGroup* LayoutDisableSpacingWhenNoElementsActive::layoutGroup() {
    if (!_layoutGroup) _layoutGroup = GetComponent<engine::LayoutGroup>();
    return _layoutGroup.Get();
}

void LayoutDisableSpacingWhenNoElementsActive::Update() {
    engine::LayoutGroup* group = layoutGroup();
    if (group == nullptr) {
        // Once, not every frame.
        if (!reportedMissing_)
            engine::Log::Error("LayoutDisableSpacingWhenNoElementsActive: the element has no layout group");
        reportedMissing_ = true;
        return;
    }
    bool anyShown = false;
    for (const engine::Transform* child : transform()->children()) {
        if (child->gameObject()->activeInHierarchy()) {
            anyShown = true;
            break;
        }
    }
    if (anyShown) {
        if (!group->enabled()) group->SetEnabled(true);
        // Runs on each update with a shown child, not just on the one that switches the group on.
        engine::Canvas::ForceUpdateCanvases();
    } else if (group->enabled()) {
        group->SetEnabled(false);
    }
}
