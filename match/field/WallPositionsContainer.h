#pragma once

#include "engine/core/Behaviour.h"

// Groups the wall nodes of the spot sets in the scene; it has no behaviour.
class WallPositionsContainer : public engine::Behaviour {};
