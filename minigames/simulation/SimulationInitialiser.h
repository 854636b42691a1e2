#pragma once

#include "engine/core/Behaviour.h"

// A component of the shot harness scene that sets nothing up: the match initialiser runs the harness.
class SimulationInitialiser : public engine::Behaviour {};
