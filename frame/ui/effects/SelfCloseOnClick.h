#pragma once

#include "frame/ui/effects/UiEffect.h"

// Bound to a button's click in the scene data: removes the whole element.
class SelfCloseOnClick : public UiEffect {
public:
    // Destroys this effect's scene object (deferred to the end of the frame).
    void SelfClose();
};
