#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// ASCII-only text rules. Header names, wire keys and markup names are ASCII, and the answers must not depend
// on the process locale; other bytes (UTF-8 included) are left as they are.
class Ascii {
public:
    static constexpr char ToLower(char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (ToLower(a[i]) != ToLower(b[i])) return false;
        return true;
    }

    // A C0 control character or DEL.
    static constexpr bool IsControl(char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    }

    static constexpr bool HasControl(std::string_view text) {
        for (char c : text)
            if (IsControl(c)) return true;
        return false;
    }

    // Outside text quoted in a log line or an error message: control characters, which could break or forge
    // lines, become '?', and at most maxBytes bytes are kept.
    static std::string Printable(std::string_view text, std::size_t maxBytes = std::string_view::npos) {
        std::string out;
        for (char c : text.substr(0, maxBytes)) out += IsControl(c) ? '?' : c;
        return out;
    }
};

}  // namespace engine
