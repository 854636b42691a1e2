#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The category of an analytics event. The two service destinations send the member name as the parameter
// "event_type", and the event-analytics client puts it in its envelope, so the names are part of the data.
enum class EventType : std::int32_t {
    test_event = 0,
    monetization = 1,
    core_platform = 2,
    screen = 3,
    shop = 4,
    bags = 5,
    character = 6,
    ftue = 7,
    career = 8,
    tournament = 9,
    inbox = 10,
    stats = 11,
    attribution = 12,
    missions = 13,
    battlepass = 14,
    generic = 15,
};

// The member name; a value that names no member comes back as its number.
std::string EventTypeName(EventType type);
