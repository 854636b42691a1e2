#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "frame/ui/SelfScalingUpAndDownOnEntry.h"

// A short message that pops up, stays a moment and removes itself. Not a BasePopup: it takes no input block
// and has no buttons.
class SimpleTemporaryPopupBehaviour : public engine::Behaviour {
public:
    engine::Ref<engine::Label> messageText;
    engine::Ref<SelfScalingUpAndDownOnEntry> scaleContainer;

    void Show(const std::string& message);

private:
    engine::Routine RemoveWhenDone();
};
