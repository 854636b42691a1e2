#pragma once

#include "engine/core/Behaviour.h"

// Marks the flag decoration of the match scene, which low-end profiles hide. No behaviour of its own; it
// sits here rather than with the match so that the performance manager can find it.
class FlagContainer : public engine::Behaviour {};
