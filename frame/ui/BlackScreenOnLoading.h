#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

// Covers the first moments of a scene with a black image while it settles.
class BlackScreenOnLoading : public engine::Behaviour {
public:
    engine::Ref<engine::Image> imageRef;
    float delaySeconds = 0.5f;  // game time

protected:
    void Awake() override;

private:
    engine::Routine HideAfterDelay();
};
