#pragma once

#include <cstdint>

// Stand-in until the analytics fan-out lands; it replaces this file with the full event-type catalogue.
// The kinds of analytics event that the start-up and the session owner raise, with their catalogue numbers.
enum class EventType : std::int32_t {
    ftue = 7,
    stats = 11,
    attribution = 12,
};
