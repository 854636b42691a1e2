#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace DebugUI {

// One tab of the developer panel: its body, filled afresh each time it is shown.
class DebugUIPanelTab : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::GameObject> container;

    virtual void LoadInfo() = 0;

protected:
    // Runs the routine now, or, while the body is still hidden (it is switched on after LoadInfo), as soon
    // as it shows; a newer one replaces it.
    void StartWhenShown(std::function<engine::Routine()> routine) {
        if (loading_.IsRunning()) StopRoutine(loading_);
        pendingRoutine_ = nullptr;
        if (isActiveAndEnabled())
            loading_ = StartRoutine(routine());
        else
            pendingRoutine_ = std::move(routine);
    }
    void OnEnable() override {
        if (!pendingRoutine_) return;
        auto routine = std::move(pendingRoutine_);
        pendingRoutine_ = nullptr;
        loading_ = StartRoutine(routine());
    }

private:
    std::function<engine::Routine()> pendingRoutine_;
    engine::RoutineHandle loading_;
};

}  // namespace DebugUI
