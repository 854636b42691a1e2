#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers read from text the way the game's data and properties write them, whatever the device's locale:
// surrounding blanks allowed, an optional sign, decimal digits, a point as the decimal separator.
struct InvariantNumbers {
    // Digits only after the sign; nullopt outside int32.
    static std::optional<std::int32_t> TryParseInt32(std::string_view text);
    // Digits with at most one point (at least one digit), then an optional exponent ("1.5", "-.5", "2e10").
    // Nullopt for anything else, including values too large to be finite.
    static std::optional<double> TryParseDouble(std::string_view text);
    // Without the blanks (space, tab, line breaks) at both ends.
    static std::string_view Trim(std::string_view text);
};
