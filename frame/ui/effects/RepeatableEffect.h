#pragma once

#include "frame/ui/effects/UiEffect.h"

// An effect that loops for as long as its element stays enabled.
class RepeatableEffect : public UiEffect {
public:
    // Reached from scene bindings only. Does nothing unless the effect knows how to wind down.
    virtual void StopEffect() {}

protected:
    RepeatableEffect() = default;
};
