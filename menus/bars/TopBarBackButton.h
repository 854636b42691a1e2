#pragma once

#include "engine/core/Behaviour.h"

// The top bar's back button: the top panel's own back action, as the back key gives it.
class TopBarBackButton : public engine::Behaviour {
public:
    void OnClick();
};
