/*
 * Turns an event category into its text name by using the enum's number as an index into a fixed
 * table.
 */
#include "frame/tracking/EventType.h"

#include <array>

std::string EventTypeName(EventType type) {
    // The order must follow the enum's numbers: shop is 4, so names[4] must be "shop".
    static constexpr std::array<std::string_view, 16> names{
        "test_event",  "monetization", "core_platform", "screen",     "shop",  "bags",
        "character",   "ftue",         "career",        "tournament", "inbox", "stats",
        "attribution", "missions",     "battlepass",    "generic"};
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= static_cast<std::int32_t>(names.size())) return std::to_string(value);
    return std::string(names[static_cast<std::size_t>(value)]);
}
