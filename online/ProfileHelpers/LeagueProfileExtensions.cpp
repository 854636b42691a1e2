/*
 * Tests a number against an inclusive range whose ends may come in either order: 10 to 5 contains
 * 7.
 */
#include "online/ProfileHelpers/LeagueProfileExtensions.h"

#include <algorithm>

bool LeagueProfileExtensions::Contains(const Online::Server::Models::ValueRange* range, std::int32_t value) {
    if (range == nullptr) return false;
    if (range->from == range->to) return value == range->from;
    return value >= std::min(range->from, range->to) && value <= std::max(range->from, range->to);
}
