#pragma once

#include <cstdint>
#include <limits>

// Currency amounts are int32 on the wire; sums and differences of them stop at the ends of the range instead
// of wrapping, so a huge reward never shows as a debt.
struct SaturatingInt32 {
    static std::int32_t Clamp(std::int64_t value) {
        if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
        if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(value);
    }
    static std::int32_t Add(std::int32_t a, std::int32_t b) {
        return Clamp(static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b));
    }
    static std::int32_t Subtract(std::int32_t a, std::int32_t b) {
        return Clamp(static_cast<std::int64_t>(a) - static_cast<std::int64_t>(b));
    }
};
