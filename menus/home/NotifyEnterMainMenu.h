#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// Tells the game that the menu scene is up: each time it is enabled it waits one frame, then raises
// GlobalCallbacks::OnEnterMainMenu.
class NotifyEnterMainMenu : public engine::Behaviour {
protected:
    void OnEnable() override;

private:
    engine::Routine NotifyNextFrame();
};
