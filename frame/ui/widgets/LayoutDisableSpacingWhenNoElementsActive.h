#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutGroup.h"

// Switches the layout group of its element off while none of the element's children is shown, so an empty
// group stops taking room for its padding and spacing in the enclosing layout. Needs a layout group.
class LayoutDisableSpacingWhenNoElementsActive : public engine::Behaviour {
public:
    // Scene data; found on the element when absent.
    engine::Ref<engine::LayoutGroup> _layoutGroup;

    engine::LayoutGroup* layoutGroup();

protected:
    void Update() override;

private:
    bool reportedMissing_ = false;
};
