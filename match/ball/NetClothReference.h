#pragma once

#include "engine/core/Behaviour.h"

// Marks the goal net's cloth.
class NetClothReference : public engine::Behaviour {};
