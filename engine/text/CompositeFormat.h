#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One value for a composite format: a whole number, a floating-point number, a text or a flag.
// A float keeps single precision for display (7 significant digits), as the game's runtime shows floats;
// a double shows 15. Whole numbers are held as int64 (an unsigned value past its range is not expected).
// A null C string is the empty text.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text, Boolean };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value)
        : value_(static_cast<std::int64_t>(value)) {}
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(std::string(1, value)) {}
    FormatArg(float value) : value_(static_cast<double>(value)), single_(true) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(long double value) : value_(static_cast<double>(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(const char* value) : value_(std::string(value ? value : "")) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool singlePrecision() const { return single_; }
    std::int64_t integer() const { return std::get<0>(value_); }
    double real() const { return std::get<1>(value_); }
    const std::string& text() const { return std::get<2>(value_); }
    bool boolean() const { return std::get<3>(value_); }

private:
    std::variant<std::int64_t, double, std::string, bool> value_;
    bool single_ = false;
};

// The composite formatter, invariant culture only (never printf, so outside text is safe as the format).
// Items: {index}, {index,width} (negative width aligns left), {index:format} and {index,width:format};
// "{{" and "}}" are literal braces. Number formats, each with an optional precision of 0 to 99 digits:
//   D  whole numbers only, zero-padded to the precision ("{0:D2}" of 5 is "05")
//   F  fixed point (default 2 decimals)
//   N  like F with "," between groups of three digits
//   P  times 100, like N, then " %"
// Rounding is half away from zero, after first rounding to the value's display precision (15 significant
// digits for doubles, 7 for floats), as the game's runtime does, so 0.125 shows as "0.13" with F2 and
// 1.005 as "1.01". Texts and flags ignore the number format; flags show as "True" / "False".
//
// Outside texts (server messages, localised texts) may be malformed: an index without an argument, an
// unclosed or stray brace, or a number format that does not fit the value never throws and never reads out of
// bounds. The format text comes back unchanged and a warning is logged once per distinct format.
std::string Format(std::string_view format, const std::vector<FormatArg>& args);

// As Format, but nullopt (and no log line) for a malformed format, for callers that handle it themselves.
std::optional<std::string> TryFormat(std::string_view format, const std::vector<FormatArg>& args);

template <class... Args>
requires(std::is_constructible_v<FormatArg, Args&&>&&...) std::string
    Format(std::string_view format, Args&&... args) {
    return Format(format, std::vector<FormatArg>{FormatArg(std::forward<Args>(args))...});
}

}  // namespace engine
