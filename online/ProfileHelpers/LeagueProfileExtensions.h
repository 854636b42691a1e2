#pragma once

#include <cstdint>

#include "online/models/CommonRecords.h"

class LeagueProfileExtensions {
public:
    // Equal ends: the value is that number. Otherwise the value lies between the ends, both included,
    // whichever of them is larger. False without a range.
    static bool Contains(const Online::Server::Models::ValueRange* range, std::int32_t value);
};
