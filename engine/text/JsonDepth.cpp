/*
 * A single forward pass tracks the current nesting level, its peak and whether the scan is inside
 * a string, so memory use stays constant whatever the input.
 */
#include "engine/text/JsonDepth.h"

namespace engine {

std::size_t JsonDepth::Of(std::string_view text, std::size_t stopAfter) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With stopAfter 2, "[[[[" returns 3 at its third bracket, the rest unread.
                    if (deepest > stopAfter) return deepest;
                }
                break;
            case ']':
            case '}':
                // An unmatched closer at level zero is ignored, since decrementing would wrap the
                // unsigned count.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace engine
