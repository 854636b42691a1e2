#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

// A developer marker on a UI rectangle; it does nothing.
class AnchorPositionDebugReporter : public engine::Behaviour {
protected:
    void Awake() override { engine::RectTransform::Ensure(gameObject()); }
};
