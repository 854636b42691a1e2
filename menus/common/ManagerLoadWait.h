#pragma once

#include <functional>

#include "engine/core/Routine.h"

// Waits behind the server-call spinner until `loaded` holds, at most `limitSeconds` of real frame time, then
// hides the spinner; when the limit ran out first it shows the simple error popup and sets `ok` false, so a
// manager that never loads cannot leave the screen blocked for good. Nested in a screen's routine.
engine::Routine WaitForManagerLoaded(std::function<bool()> loaded, float limitSeconds, bool& ok);
