/*
 * Tests for a substring byte by byte: the exact comparisons use find, the three IgnoreCase ones
 * search with both sides folded to lower case. Folding touches A to Z only, so an accented letter
 * matches only its own case.
 */
#include "frame/helpers/StringExtensions.h"

#include <algorithm>

namespace {

char FoldAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IgnoresCase(StringComparison comparison) {
    return comparison == StringComparison::OrdinalIgnoreCase ||
           comparison == StringComparison::CurrentCultureIgnoreCase ||
           comparison == StringComparison::InvariantCultureIgnoreCase;
}

}  // namespace

bool StringExtensions::Contains(const std::string* source, std::string_view toCheck,
                                StringComparison comparison) {
    if (source == nullptr) return false;
    std::string_view text(*source);
    if (!IgnoresCase(comparison)) return text.find(toCheck) != std::string_view::npos;
    auto found = std::search(text.begin(), text.end(), toCheck.begin(), toCheck.end(),
                             [](char a, char b) { return FoldAscii(a) == FoldAscii(b); });
    // With an empty toCheck, search returns text.begin(), which equals text.end() when the text is
    // empty too; the second test covers that case.
    return found != text.end() || toCheck.empty();
}
