/*
 * Fills composite formats by scanning the text once and turning each item's argument into text.
 * Numbers first become a Decimal, a digit string with a scale, so rounding, grouping and the
 * percent shift work on decimal digits and not on binary fractions. Run does the scanning and
 * hands each item to FormatOne; an empty optional from any step makes the whole format malformed.
 * Format then logs and returns the format text itself, while TryFormat passes the empty optional
 * on. The one piece of shared state is WarnOnce's set of texts already reported, guarded by its
 * own mutex.
 */
#include "engine/text/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Limits as the runtime's formatter has them; anything larger is a malformed format, not a huge allocation.
constexpr std::size_t kMaxIndex = 1'000'000;
constexpr std::size_t kMaxWidth = 1'000'000;
constexpr int kDoublePrecision = 15;
// A float is held as a double, so 0.1f reads 0.10000000149...; seven digits bring back 0.1.
constexpr int kSinglePrecision = 7;

// A decimal number as digits d1 d2 d3 ... (no leading zeros, no trailing zeros) meaning 0.d1d2d3 x 10^scale.
// No digits means zero.
struct Decimal {
    std::string digits;
    // Where the point sits: 1234.5 is "12345" with scale 4, and 0.05 is "5" with scale -1.
    int scale = 0;
    bool negative = false;
};

void TrimTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero has one form, without a sign, so -0.001 with F2 shows as "0.00" and not "-0.00".
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

// Keeps `count` leading digits, rounding half away from zero on the exact digits that follow.
void RoundToDigits(Decimal& d, int count) {
    // Fixed gets here when the first digit lies beyond the last decimal shown: 0.004 with F1 has
    // scale -2, so count is -1.
    if (count < 0) {
        // Below half of the rounding unit: zero.
        d.digits.clear();
        TrimTrailingZeros(d);
        return;
    }
    if (static_cast<int>(d.digits.size()) <= count) return;
    // The first dropped digit decides alone, because half or more rounds up in magnitude whatever
    // follows.
    const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
    d.digits.resize(static_cast<std::size_t>(count));
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        // The carry ran off the front: 9.99 kept to two digits goes "99", "00", "100" with scale
        // 2, which is 10. A count of 0 lands here too, so 0.05 with F1 becomes 0.1.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.scale;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    TrimTrailingZeros(d);
}

Decimal FromInteger(std::int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Through the unsigned magnitude, so the smallest int64 has one too.
    std::uint64_t magnitude =
        d.negative ? ~static_cast<std::uint64_t>(value) + 1u : static_cast<std::uint64_t>(value);
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), magnitude);
    d.digits.assign(buffer, result.ptr);
    // Must be set before trimming, which drops digits but keeps the scale: 1200 becomes "12" with
    // scale 4.
    d.scale = static_cast<int>(d.digits.size());
    TrimTrailingZeros(d);
    return d;
}

// The exact decimal value of a finite double, then rounded to the display precision.
Decimal FromReal(double value, int precision) {
    Decimal d;
    // Negative zero also compares equal, so it loses its sign here.
    if (value == 0.0) return d;
    d.negative = std::signbit(value);
    // 767 significant digits hold any double exactly, so the rounding below sees the true digits.
    char buffer[800];
    // One digit before the point and 766 after it make the 767; point and exponent still fit the
    // buffer.
    auto result =
        std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value), std::chars_format::scientific, 766);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so the plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    for (char c : mantissa)
        if (c != '.') d.digits.push_back(c);
    // Scientific form has one digit before the point and Decimal has none, hence the extra one:
    // 1.25e+02 becomes "125" with scale 3.
    d.scale = exponent + 1;
    TrimTrailingZeros(d);
    // 1.005 is stored as 1.00499999999999989..., and this step makes it "1005" with scale 1, so a
    // later F2 sees a 5 and rounds up.
    RoundToDigits(d, precision);
    return d;
}

void AppendGrouped(std::string& out, std::string_view integerDigits, bool grouped) {
    if (!grouped) {
        out += integerDigits;
        return;
    }
    const std::size_t n = integerDigits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // n - i is the number of digits still to write. For 1234567 it is 6 at i = 1 and 3 at i =
        // 4, giving 1,234,567; the test on i keeps "123" from starting with a comma.
        if (i != 0 && (n - i) % 3 == 0) out += ',';
        out += integerDigits[i];
    }
}

// Fixed-point text of d with `decimals` digits after the point; d is rounded there first.
std::string Fixed(Decimal d, int decimals, bool grouped) {
    // The count runs from the first digit, so 1234.567 with two decimals keeps 4 + 2 digits.
    // Rounding can raise d.scale, so the integer part must be built afterwards: 9.99 with F1 turns
    // into scale 2 and prints "10.0".
    RoundToDigits(d, d.scale + decimals);
    std::string integerDigits;
    if (d.scale > 0) {
        // Trimmed zeros are put back here, as in 1200 held as "12".
        for (int i = 0; i < d.scale; ++i)
            integerDigits +=
                i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    } else {
        integerDigits = "0";
    }
    std::string out;
    if (d.negative && !d.digits.empty()) out += '-';
    AppendGrouped(out, integerDigits, grouped);
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) {
            const int pos = d.scale + i;  // index into digits
            // For 0.05 (digits "5", scale -1) the first decimal has pos -1 and is '0', the second
            // has pos 0 and is '5'; past the last digit come zeros again.
            out += pos >= 0 && pos < static_cast<int>(d.digits.size())
                       ? d.digits[static_cast<std::size_t>(pos)]
                       : '0';
        }
    }
    return out;
}

// The default form of a real: its display digits without trailing zeros; scientific below 1e-4 and from
// 10^precision up.
std::string General(const Decimal& d, int precision) {
    if (d.digits.empty()) return "0";
    std::string out;
    if (d.negative) out += '-';
    // The power of ten of the first digit. 0.0001 has scale -3 and exponent -4 and stays plain;
    // 0.00001 has -5 and prints as "1E-05", its exponent padded to two digits.
    const int exponent = d.scale - 1;
    if (exponent >= precision || exponent < -4) {
        out += d.digits[0];
        if (d.digits.size() > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
        return out;
    }
    if (d.scale <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-d.scale), '0');
        out += d.digits;
        return out;
    }
    for (int i = 0; i < d.scale; ++i)
        out += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
    if (static_cast<int>(d.digits.size()) > d.scale) {
        out += '.';
        out.append(d.digits, static_cast<std::size_t>(d.scale));
    }
    return out;
}

struct NumberFormat {
    char letter = 0;     // upper case; 0 for the default form
    int precision = -1;  // -1: the letter's default
};

// Accepts nothing at all, or one known letter in either case with up to two digits. "F" leaves
// precision at -1, while "X2" and "F100" return nullopt, which Run reports as a malformed format.
std::optional<NumberFormat> ParseNumberFormat(std::string_view text) {
    NumberFormat parsed;
    if (text.empty()) return parsed;
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter != 'D' && letter != 'F' && letter != 'N' && letter != 'P') return std::nullopt;
    parsed.letter = letter;
    std::string_view digits = text.substr(1);
    if (digits.empty()) return parsed;
    if (digits.size() > 2) return std::nullopt;
    int precision = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        precision = precision * 10 + (c - '0');
    }
    parsed.precision = precision;
    return parsed;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::optional<std::string> FormatNumber(const Decimal& value, const NumberFormat& number, bool isInteger,
                                        int displayPrecision) {
    switch (number.letter) {
        case 0:
            return isInteger ? Fixed(value, 0, false) : General(value, displayPrecision);
        case 'D': {
            if (!isInteger) return std::nullopt;
            std::string digits = Fixed(value, 0, false);
            const bool negative = !digits.empty() && digits[0] == '-';
            // The sign is taken off so that it does not count towards the precision: -5 with D3 is
            // "-005".
            if (negative) digits.erase(0, 1);
            if (number.precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<std::size_t>(number.precision) - digits.size(), '0');
            return negative ? "-" + digits : digits;
        }
        case 'F':
            return Fixed(value, number.precision < 0 ? 2 : number.precision, false);
        case 'N':
            return Fixed(value, number.precision < 0 ? 2 : number.precision, true);
        case 'P': {
            Decimal scaled = value;
            // Multiplies by 100 by moving the point, which adds no binary error: 0.1234 goes from
            // scale 0 to 2 and prints "12.34 %". Zero must keep scale 0, or it would print "00.00
            // %".
            if (!scaled.digits.empty()) scaled.scale += 2;
            return Fixed(scaled, number.precision < 0 ? 2 : number.precision, true) + " %";
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> FormatOne(const FormatArg& arg, std::string_view formatText) {
    switch (arg.kind()) {
        case FormatArg::Kind::Text:
            return arg.text();
        case FormatArg::Kind::Boolean:
            return std::string(arg.boolean() ? "True" : "False");
        case FormatArg::Kind::Integer: {
            std::optional<NumberFormat> number = ParseNumberFormat(formatText);
            if (!number) return std::nullopt;
            return FormatNumber(FromInteger(arg.integer()), *number, true, 0);
        }
        case FormatArg::Kind::Real: {
            std::optional<NumberFormat> number = ParseNumberFormat(formatText);
            if (!number || number->letter == 'D') return std::nullopt;
            const double value = arg.real();
            // Tested after the number format is parsed, so an unknown letter or D is malformed for
            // NaN and infinity too; a valid one does not change their text.
            if (!std::isfinite(value)) return NonFinite(value);
            const int precision = arg.singlePrecision() ? kSinglePrecision : kDoublePrecision;
            return FormatNumber(FromReal(value, precision), *number, false, precision);
        }
    }
    return std::nullopt;
}

// Counts the bytes that do not continue a UTF-8 sequence (10xxxxxx), so a two-byte letter takes
// one place in an aligned column.
std::size_t CodePoints(std::string_view text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Parses and fills the format; on a malformed format returns nullopt and says why.
std::optional<std::string> Run(std::string_view f, const std::vector<FormatArg>& args, std::string& why) {
    // i is the cursor; each pass consumes one plain byte, one doubled brace or one whole item. A
    // failure drops what was built so far.
    std::string out;
    out.reserve(f.size() + 16);
    const std::size_t n = f.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = f[i];
        if (c == '}') {
            if (i + 1 < n && f[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            why = "stray '}'";
            return std::nullopt;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        // Tested before an item is tried, so "{{0}}" comes out as "{0}" and uses no argument.
        if (i + 1 < n && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        ++i;
        // The index must follow the brace directly: "{ 0}" is malformed, though spaces after the
        // index are skipped.
        if (i >= n || !IsDigit(f[i])) {
            why = "item without an index";
            return std::nullopt;
        }
        std::size_t index = 0;
        while (i < n && IsDigit(f[i])) {
            index = index * 10 + static_cast<std::size_t>(f[i] - '0');
            // Tested after each digit, so the value stays below ten million and cannot overflow
            // however long the run of digits is.
            if (index >= kMaxIndex) {
                why = "index too large";
                return std::nullopt;
            }
            ++i;
        }
        while (i < n && f[i] == ' ') ++i;
        std::size_t width = 0;
        bool leftAlign = false;
        if (i < n && f[i] == ',') {
            ++i;
            while (i < n && f[i] == ' ') ++i;
            if (i < n && f[i] == '-') {
                leftAlign = true;
                ++i;
            }
            if (i >= n || !IsDigit(f[i])) {
                why = "alignment without a number";
                return std::nullopt;
            }
            while (i < n && IsDigit(f[i])) {
                width = width * 10 + static_cast<std::size_t>(f[i] - '0');
                if (width >= kMaxWidth) {
                    why = "alignment too large";
                    return std::nullopt;
                }
                ++i;
            }
            while (i < n && f[i] == ' ') ++i;
        }
        std::string_view itemFormat;
        if (i < n && f[i] == ':') {
            // The item's format ends at the first '}', and doubling is not an escape here: in
            // "{0:F2}}" the second brace is stray.
            const std::size_t start = ++i;
            while (i < n && f[i] != '}') {
                if (f[i] == '{') {
                    why = "'{' inside an item's format";
                    return std::nullopt;
                }
                ++i;
            }
            itemFormat = f.substr(start, i - start);
        }
        // Reached at the end of the text, and also on an unexpected character such as the x in
        // "{0x}".
        if (i >= n || f[i] != '}') {
            why = "unclosed '{'";
            return std::nullopt;
        }
        ++i;
        // Keeps args[index] in bounds. Arguments that no item uses are not an error.
        if (index >= args.size()) {
            why = "index " + std::to_string(index) + " without an argument";
            return std::nullopt;
        }
        std::optional<std::string> text = FormatOne(args[index], itemFormat);
        if (!text) {
            why = "format '" + std::string(itemFormat) + "' does not fit argument " + std::to_string(index);
            return std::nullopt;
        }
        const std::size_t length = CodePoints(*text);
        // Width is a minimum and longer text is not cut. 42 with {0,5} gets three spaces before
        // it, with {0,-5} three after it.
        if (width > length && !leftAlign) out.append(width - length, ' ');
        out += *text;
        if (width > length && leftAlign) out.append(width - length, ' ');
    }
    return out;
}

void WarnOnce(std::string_view format, const std::string& why) {
    static std::mutex mutex;
    static std::unordered_set<std::string> warned;
    {
        std::lock_guard lock(mutex);
        // Bounded, so a stream of distinct bad texts cannot grow it without end.
        if (warned.size() >= 1024) warned.clear();
        // The key is the format alone, so the same text failing for another reason stays silent.
        // The lock ends with this block, before anything is logged.
        if (!warned.emplace(format).second) return;
    }
    std::string shown(format.substr(0, 120));
    for (char& ch : shown)
        if (static_cast<unsigned char>(ch) < 0x20) ch = ' ';
    Log::Warning("Format: malformed format (" + why + "), shown unchanged: \"" + shown +
                 (format.size() > 120 ? "...\"" : "\""));
}

}  // namespace

std::optional<std::string> TryFormat(std::string_view format, const std::vector<FormatArg>& args) {
    std::string why;
    return Run(format, args, why);
}

std::string Format(std::string_view format, const std::vector<FormatArg>& args) {
    std::string why;
    std::optional<std::string> result = Run(format, args, why);
    // *result is not a plain local name, so without the move the string would be copied.
    if (result) return std::move(*result);
    WarnOnce(format, why);
    return std::string(format);
}

}  // namespace engine
