#pragma once

#include "engine/core/Behaviour.h"

// Groups the ball nodes of the spot sets in the scene; it has no behaviour.
class BallPositionsContainer : public engine::Behaviour {};
