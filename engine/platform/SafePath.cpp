/*
 * Decides from the text alone whether a relative path is acceptable: one pass over the bytes
 * refuses control characters and backslashes, a second checks each segment between slashes.
 */
#include "engine/platform/SafePath.h"

namespace engine {

bool SafePath::IsValid(std::string_view relative) {
    if (relative.empty() || relative.front() == '/') return false;
    for (std::size_t i = 0; i < relative.size(); ++i) {
        const auto c = static_cast<unsigned char>(relative[i]);
        if (c < 0x20 || c == 0x7f || c == '\\') return false;
        // U+0080..U+009F are encoded as C2 80..C2 9F.
        if (c == 0xc2 && i + 1 < relative.size()) {
            const auto next = static_cast<unsigned char>(relative[i + 1]);
            if (next >= 0x80 && next <= 0x9f) return false;
        }
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        const std::string_view segment =
            relative.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // "saves/a.txt" passes as "saves" and "a.txt"; "saves//a" and "saves/" fail on an empty
        // segment. Names such as "..a" are allowed.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine
