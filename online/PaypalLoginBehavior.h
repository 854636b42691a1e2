#pragma once

#include "engine/core/Behaviour.h"

// Placed in scene data; it has no behaviour of its own.
class PaypalLoginBehavior : public engine::Behaviour {};
