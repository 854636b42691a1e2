#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// How deeply arrays and objects nest in a JSON text, found by one pass over its characters, before any
// parser or walker sees it. Copying, comparing or writing a parsed value recurses once per level, so text
// from outside (downloads, server replies) that nests deeper than Max is refused first: a document a few
// hundred kilobytes long can otherwise nest deep enough to overflow the stack.
class JsonDepth {
public:
    // The game's limit for every JSON document from outside (the JSON binder keeps it too).
    static constexpr std::size_t Max = 512;

    // The deepest nesting in the text; the count stops once it passes `stopAfter`. Brackets inside strings
    // do not count; the text need not be valid JSON (the parser still decides that).
    static std::size_t Of(std::string_view text, std::size_t stopAfter = Max);
    static bool Within(std::string_view text, std::size_t limit = Max) { return Of(text, limit) <= limit; }
};

}  // namespace engine
