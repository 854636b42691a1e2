#pragma once

#include <string>
#include <string_view>

// Culture forms compare like the ordinal ones: game texts here are compared on invariant ASCII rules.
enum class StringComparison {
    Ordinal,
    OrdinalIgnoreCase,
    CurrentCulture,
    CurrentCultureIgnoreCase,
    InvariantCulture,
    InvariantCultureIgnoreCase,
};

class StringExtensions {
public:
    // False for a null source; an empty toCheck is found in any non-null source.
    static bool Contains(const std::string* source, std::string_view toCheck, StringComparison comparison);
};
