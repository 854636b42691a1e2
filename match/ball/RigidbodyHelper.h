#pragma once

#include "engine/core/Behaviour.h"

// Raises the solver accuracy of its object's rigid body when the scene starts.
class RigidbodyHelper : public engine::Behaviour {
public:
    static constexpr int SolverIterations = 60;

protected:
    void Start() override;
};
