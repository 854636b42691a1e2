#pragma once

#include "engine/core/Behaviour.h"

// Groups the goalkeeper nodes of wall rounds of the spot sets in the scene; it has no behaviour.
class KeeperPositionsWallContainer : public engine::Behaviour {};
