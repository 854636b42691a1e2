#pragma once

#include "engine/core/Behaviour.h"

// Groups the goalkeeper nodes of rounds without a wall of the spot sets in the scene; it has no behaviour.
class KeeperPositionsContainer : public engine::Behaviour {};
