// The scalar pieces of the wire format: escaped UTF-8 text, strict integers, shortest round-trip floats.

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/text/Ascii.h"
#include "engine/text/Utf8.h"
#include "online/json/JsonSchema.h"

namespace json::detail {

namespace {

// 2^exponent, exactly.
double PowerOfTwo(int exponent) {
    // ldexp only sets the exponent, so the result carries no rounding error: PowerOfTwo(64) is
    // 18446744073709551616.0. ReadUnsigned needs that bound, and no 64-bit integer can hold it.
    return std::ldexp(1.0, exponent);
}

}  // namespace

// Plain text is copied in runs. runStart marks the first byte not yet written, and bytes that need
// no escape only move i forward. An escape flushes the run before it, then starts a new run behind
// the escaped byte. For the bytes a, newline, b the output is "a\nb" with a two-character escape,
// built from the runs a and b.
void AppendString(std::string& out, std::string_view text, const Path& path) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\') {
            if (c < 0x80) {
                ++i;
                continue;
            }
            const std::size_t length = engine::Utf8::ValidSequenceLength(text, i);
            if (length == 0) FailWrite(path, "text is not valid UTF-8");
            i += length;
            continue;
        }
        out.append(text.data() + runStart, i - runStart);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(escape, sizeof escape);
            }
        }
        ++i;
        runStart = i;
    }
    // Flushes what follows the last escape, or the whole text if nothing was escaped. For empty
    // text it adds nothing and the result is a bare pair of quotes.
    out.append(text.data() + runStart, text.size() - runStart);
    out += '"';
}

void AppendSigned(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

namespace {

// The shortest text that reads back to the same value; ".0" keeps a whole number recognisable as a float.
template <class F>
void AppendFloating(std::string& out, F value, const Path& path) {
    // Must come before to_chars, which would print "inf" or "nan"; JSON has no such numbers.
    if (!std::isfinite(value)) FailWrite(path, "NaN and infinity cannot be written");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    // to_chars prints 3.0 as "3", which becomes "3.0" here. A text such as "0.5" or "1e+20"
    // already shows that it is a float and stays as it is.
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

}  // namespace

void AppendDouble(std::string& out, double value, const Path& path) {
    AppendFloating(out, value, path);
}
// Formats as float without widening first: 0.1f gives "0.1", while the same value as a double
// would give "0.10000000149011612".
void AppendFloat(std::string& out, float value, const Path& path) {
    AppendFloating(out, value, path);
}

void AppendFreeForm(std::string& out, const nlohmann::json& value, const Path& path) {
    try {
        // dump() throws on invalid UTF-8 under its default error handling. It finishes before the
        // append, so a failure leaves out unchanged, and the library's exception is turned into a
        // FailWrite that carries the path.
        out += value.dump();
    } catch (const nlohmann::json::exception&) {
        FailWrite(path, "free-form JSON holds text that is not valid UTF-8");
    }
}

// Same as the overload above, but ordered_json dumps object keys in insertion order, where
// nlohmann::json dumps them sorted.
void AppendFreeForm(std::string& out, const nlohmann::ordered_json& value, const Path& path) {
    try {
        out += value.dump();
    } catch (const nlohmann::json::exception&) {
        FailWrite(path, "free-form JSON holds text that is not valid UTF-8");
    }
}

// Accepts a number in whichever of the three forms the DOM stores it, so 5 and 5.0 both read as 5.
// A number that is out of range or has a fraction breaks out of the switch to the range message at
// the end; another type fails at once. The float case relies on min and max being the limits of a
// signed type.
std::int64_t ReadSigned(const Dom& value, std::int64_t min, std::int64_t max, const Path& path) {
    switch (value.type()) {
        case Dom::value_t::number_integer: {
            const std::int64_t v = *value.get_ptr<const Dom::number_integer_t*>();
            if (v >= min && v <= max) return v;
            break;
        }
        case Dom::value_t::number_unsigned: {
            const std::uint64_t v = *value.get_ptr<const Dom::number_unsigned_t*>();
            // max is not negative for a signed type, so the comparison can be made unsigned;
            // casting v first could turn a huge value negative.
            if (v <= static_cast<std::uint64_t>(max)) return static_cast<std::int64_t>(v);
            break;
        }
        case Dom::value_t::number_float: {
            const double v = *value.get_ptr<const Dom::number_float_t*>();
            // min is -2^k and max is 2^k - 1, so both bounds are exact as doubles: [-2^k, 2^k).
            const double low = static_cast<double>(min);
            const double high = -low;
            // The range is tested before the cast, because converting an out-of-range double to an
            // integer is undefined. For 32 bits, 2147483647.0 passes, while 2147483648.0 and 1.5
            // do not.
            if (std::isfinite(v) && v == std::trunc(v) && v >= low && v < high) {
                const auto whole = static_cast<std::int64_t>(v);
                if (whole <= max) return whole;
            }
            break;
        }
        default:
            FailExpected(path, "an integer", value);
    }
    FailExpected(path, "an integer from " + std::to_string(min) + " to " + std::to_string(max), value);
}

std::uint64_t ReadUnsigned(const Dom& value, std::uint64_t max, const Path& path) {
    switch (value.type()) {
        case Dom::value_t::number_integer: {
            const std::int64_t v = *value.get_ptr<const Dom::number_integer_t*>();
            // The sign test comes first: cast to unsigned, -1 would become 18446744073709551615
            // and pass for the widest max.
            if (v >= 0 && static_cast<std::uint64_t>(v) <= max) return static_cast<std::uint64_t>(v);
            break;
        }
        case Dom::value_t::number_unsigned: {
            const std::uint64_t v = *value.get_ptr<const Dom::number_unsigned_t*>();
            if (v <= max) return v;
            break;
        }
        case Dom::value_t::number_float: {
            const double v = *value.get_ptr<const Dom::number_float_t*>();
            // max is 2^k - 1: the exclusive bound 2^k is exact as a double.
            const double high = max == std::numeric_limits<std::uint64_t>::max()
                                    ? PowerOfTwo(64)
                                    : static_cast<double>(max) + 1.0;
            // For a max of 4294967295 the bound is 4294967296.0, so the largest value still
            // passes. Negative zero also passes and reads as 0.
            if (std::isfinite(v) && v == std::trunc(v) && v >= 0.0 && v < high)
                return static_cast<std::uint64_t>(v);
            break;
        }
        default:
            FailExpected(path, "an integer", value);
    }
    FailExpected(path, "an integer from 0 to " + std::to_string(max), value);
}

// Integers are accepted as well, since a sender may write 3 for 3.0. Above 2^53 they round to the
// nearest double: 9007199254740993 reads as 9007199254740992.
double ReadDouble(const Dom& value, const Path& path) {
    switch (value.type()) {
        case Dom::value_t::number_integer:
            return static_cast<double>(*value.get_ptr<const Dom::number_integer_t*>());
        case Dom::value_t::number_unsigned:
            return static_cast<double>(*value.get_ptr<const Dom::number_unsigned_t*>());
        case Dom::value_t::number_float: {
            const double v = *value.get_ptr<const Dom::number_float_t*>();
            if (!std::isfinite(v)) FailExpected(path, "a finite number", value);
            return v;
        }
        default:
            FailExpected(path, "a number", value);
    }
}

float ReadFloat(const Dom& value, const Path& path) {
    const double v = ReadDouble(value, path);
    // Values below half an ulp past the largest float still round to it; from there on they would be
    // infinite.
    constexpr double kLimit = 0x1.ffffffp127;  // (2 - 2^-24) * 2^127
    // The largest float is written as 3.4028235e+38, which as a double lies slightly above that
    // float. Comparing with the largest float itself would reject AppendFloat's own output.
    if (std::fabs(v) >= kLimit) FailExpected(path, "a number in the range of float", value);
    return static_cast<float>(v);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return engine::Ascii::EqualsIgnoreCase(a, b);
}

namespace {

[[noreturn]] void FailKey(const Path& path, std::string_view text, std::string_view what) {
    std::string message = "map key \"";
    // At most 64 bytes of the key are quoted, which keeps the message short for a very long key.
    message += text.substr(0, 64);
    message += "\" is not ";
    message += what;
    FailRead(path, message);
}

}  // namespace

std::int64_t ParseSignedKey(std::string_view text, std::int64_t min, std::int64_t max, const Path& path) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes no leading space or plus sign and stops at the first character it can't
    // use, so the end check is what rejects "12a". Empty text and overflow set error and leave
    // value at 0, which could pass the range test on its own.
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        FailKey(path, text, "an integer in range");
    }
    return value;
}

std::uint64_t ParseUnsignedKey(std::string_view text, std::uint64_t max, const Path& path) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For an unsigned type from_chars does not accept a minus sign, so "-1" fails here and does
    // not wrap round to a large number.
    if (error != std::errc() || end != text.data() + text.size() || value > max) {
        FailKey(path, text, "an integer in range");
    }
    return value;
}

}  // namespace json::detail
