#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "frame/ui/BasePopup.h"

// The message popup with one OK button.
class SimplePopupBehaviour : public BasePopup {
public:
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> description;
    engine::Ref<engine::Button> okAction;

    void CleanUp() override;
};
