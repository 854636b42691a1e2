/*
 * Parses integers and doubles from text without consulting the locale. Both parsers trim blanks
 * and take off the sign first, then work on the bare number and put the sign back at the end. The
 * integer parser adds up digits itself; the double parser checks the shape, leaves the conversion
 * to from_chars and asks DecimalOrder what an out-of-range result means.
 */
#include "online/InvariantNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The power of ten of the first significant digit of a well-formed, non-zero number text, saturated; only its
// sign matters, to tell an overflow from an underflow.
std::int64_t DecimalOrder(std::string_view text) {
    // "250" gives 2, "0.05" gives -2 and "25e400" gives 1 + 400 = 401.
    std::int64_t order = 0;
    bool seenPoint = false;
    bool significant = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        const char c = text[i];
        if (c == '.') {
            seenPoint = true;
        } else if (!significant) {
            if (c != '0') {
                significant = true;
                // A first significant digit right after the point already stands for tenths, so
                // "0.5" has order -1.
                if (seenPoint) order -= 1;
            } else if (seenPoint) {
                order -= 1;
            }
        } else if (!seenPoint) {
            order += 1;
        }
    }
    std::int64_t exponent = 0;
    if (i < text.size()) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        // The cap keeps a very long exponent from overflowing the 64-bit sum.
        for (; i < text.size(); ++i)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
        if (negative) exponent = -exponent;
    }
    return order + exponent;
}

}  // namespace

std::string_view InvariantNumbers::Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> InvariantNumbers::TryParseInt32(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long text stops here before the 64-bit value can overflow.
        // The limit is one above the largest int32 to let "-2147483648" through.
        if (value > 2147483648LL) return std::nullopt;
    }
    if (negative) value = -value;
    // Refuses 2147483648 without a minus sign, which the loop let pass.
    if (value > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<double> InvariantNumbers::TryParseDouble(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the shape ourselves: from_chars would also take "inf", "nan" and hexadecimal forms.
    std::size_t i = 0;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "." does not.
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        // An exponent mark needs at least one digit: "2e" and "2e+" are refused.
        if (j == exponentStart) return std::nullopt;
        i = j;
    }
    // Leftover characters refuse the text, as in "1.5x" or "1.2.3".
    if (i != text.size()) return std::nullopt;

    // from_chars does not take a leading '+' and wants "0.5" for ".5"; both are fine in the copy.
    std::string plain(text);
    if (plain.front() == '.') plain.insert(plain.begin(), '0');
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small to tell from zero reads as zero; too large has no finite value.
        if (DecimalOrder(plain) > 0) return std::nullopt;
        // "1e-400" has order -400 and ends here, while "1e400" was refused above.
        value = 0;
    } else if (error != std::errc() || end != plain.data() + plain.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}
