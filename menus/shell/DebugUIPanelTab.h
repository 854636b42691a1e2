#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace DebugUI {

// One tab of the developer panel: its body, filled afresh each time it is shown.
class DebugUIPanelTab : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> container;

    virtual void LoadInfo() = 0;
};

}  // namespace DebugUI
