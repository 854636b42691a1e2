#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Label.h"
#include "frame/ui/BasePopup.h"

// A message without buttons that holds the screen until its caller closes it.
class BlockingPopupBehaviour : public BasePopup {
public:
    engine::Ref<engine::Label> description;
    engine::Ref<engine::Label> title;

    void CleanUp() override {}
    void Close() { DisableObject(); }
};
