#pragma once

#include <cstdint>

// Stand-in until the analytics fan-out lands; it replaces this file with the full event-type catalogue.
// The kinds of analytics event that the start-up, the session owner and the managers raise, with their
// catalogue numbers.
enum class EventType : std::int32_t {
    character = 6,
    ftue = 7,
    stats = 11,
    attribution = 12,
};
