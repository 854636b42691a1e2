#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

// Tells the game that the match scene is up: each time it is enabled it waits one frame, then raises
// GlobalCallbacks::OnEnterGameScene.
class NotifyEnterGameScene : public engine::Behaviour {
protected:
    void OnEnable() override;

private:
    engine::Routine NotifyNextFrame();
};
