#pragma once

#include "engine/core/Behaviour.h"

// The match's on-screen pause button: opens the pause menu through the scene's panel container.
class PauseGameButton : public engine::Behaviour {
public:
    void OnClick();
};
