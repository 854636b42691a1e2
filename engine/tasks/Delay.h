#pragma once

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

// Completes once the engine's unscaled time has moved on by the given seconds (checked each frame, before
// the main-thread queue), or is cancelled by the token. Needs a running engine; at most one frame late.
Task<> Delay(double seconds, CancellationToken token = {});

}  // namespace engine
