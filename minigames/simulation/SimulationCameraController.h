#pragma once

#include "engine/core/Behaviour.h"

// A component of the shot harness scene that moves no camera: the scene's camera stays where it was put.
class SimulationCameraController : public engine::Behaviour {};
