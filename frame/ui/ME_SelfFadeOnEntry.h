#pragma once

#include "engine/core/Behaviour.h"

// Fades all the graphics below it in, each time it is enabled.
class ME_SelfFadeOnEntry : public engine::Behaviour {
public:
    float duration = 0.3f;
    float delay = 0.0f;
    float initialAlpha = 0.0f;
    float targetAlpha = 1.0f;
    bool forceAlpha = false;

protected:
    void OnEnable() override;
};
