#pragma once

#include "engine/core/Behaviour.h"

// Keeps an object's world scale along one axis at 1 whatever the goal around it is scaled to (a keeper
// mark inside a goal of another size), by dividing its local scale there by its world scale when enabled.
// A world scale of 0 leaves it as it is.
class GateReferenceScale : public engine::Behaviour {
public:
    enum class Axis { X, Y };

    void Apply();

protected:
    explicit GateReferenceScale(Axis axis) : axis_(axis) {}
    void OnEnable() override { Apply(); }

private:
    Axis axis_;
};

class GateReferenceScaleX : public GateReferenceScale {
public:
    GateReferenceScaleX() : GateReferenceScale(Axis::X) {}
};

class GateReferenceScaleY : public GateReferenceScale {
public:
    GateReferenceScaleY() : GateReferenceScale(Axis::Y) {}
};
