#pragma once

#include <cstdint>

#include "engine/text/DateTime.h"

class TimeExtensions {
public:
    // Unix time in whole seconds, rounded down. A UTC value is taken as it is; a local value, and one of no
    // kind, is taken with the device's local offset.
    static std::int64_t ToTimestamp(engine::DateTime dateTime);
};
