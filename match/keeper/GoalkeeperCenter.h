#pragma once

#include "engine/core/Behaviour.h"

// Marks the keeper's centre among his reach centres (the point their stored distances are measured from).
class GoalkeeperCenter : public engine::Behaviour {};
