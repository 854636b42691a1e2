#pragma once

#include <string>

#include "frame/spine/PersistentSingleton.h"

// The shot harness's persistent holder of the character to simulate; it keeps nothing else.
class SimulationController : public PersistentSingleton<SimulationController> {
public:
    std::string characterId;

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
