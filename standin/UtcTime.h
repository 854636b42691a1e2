#pragma once

#include <cstdint>
#include <string>

#include "engine/text/DateTime.h"

namespace standin {

// The current UTC time as ISO 8601 with a "Z", whole seconds: "2024-05-01T12:00:00Z".
std::string UtcNowIso();
// The same form for a given time (taken as UTC).
std::string UtcIso(engine::DateTime utc);

// Whole Unix seconds of a UTC time (rounded down), and back; the stand-in keeps its own timers this way.
std::int64_t UnixSeconds(engine::DateTime utc);
engine::DateTime FromUnixSeconds(std::int64_t seconds);

}  // namespace standin
