#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The one UTF-8 codec of the game: the UI's text editing, the files and preferences readers and the wire
// writer all go through it, so every part agrees on what a character is.
class Utf8 {
public:
    // The code point at i, moving i past it; a broken sequence yields U+FFFD and moves one byte. Lenient on
    // purpose (overlong forms and surrogates decode as they are): it serves display and editing, not checks.
    static char32_t Decode(std::string_view s, std::size_t& i) {
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            return lead;
        }
        const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            return 0xFFFD;
        }
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            if ((next & 0xC0) != 0x80) {
                ++i;
                return 0xFFFD;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        return cp;
    }

    // Appends the encoding of a code point (at most U+10FFFF; callers map anything else to U+FFFD first).
    static void Append(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Code points, counting each broken byte as one.
    static std::size_t Count(std::string_view s) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size(); ++n) Decode(s, i);
        return n;
    }

    // Removes the last code point; nothing for an empty string.
    static void PopBack(std::string& s) {
        if (s.empty()) return;
        std::size_t i = 0, last = 0;
        while (i < s.size()) {
            last = i;
            Decode(s, i);
        }
        s.erase(last);
    }

    // Length of the well-formed sequence starting at s[i], or 0 when it is not one (a lone continuation
    // byte, overlong forms, surrogates, code points past U+10FFFF, truncated sequences). Strict: this is the
    // check for text that leaves the game.
    static std::size_t ValidSequenceLength(std::string_view s, std::size_t i) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        const auto tail = [&](std::size_t k) { return k < s.size() && (byte(k) & 0xC0) == 0x80; };
        const unsigned char lead = byte(i);
        if (lead < 0x80) return 1;
        if (lead >= 0xC2 && lead <= 0xDF) return tail(i + 1) ? 2 : 0;
        if (lead >= 0xE0 && lead <= 0xEF) {
            if (i + 1 >= s.size()) return 0;
            const unsigned char second = byte(i + 1);
            const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
            const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
            if (second < low || second > high) return 0;
            return tail(i + 2) ? 3 : 0;
        }
        if (lead >= 0xF0 && lead <= 0xF4) {
            if (i + 1 >= s.size()) return 0;
            const unsigned char second = byte(i + 1);
            const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
            const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
            if (second < low || second > high) return 0;
            return tail(i + 2) && tail(i + 3) ? 4 : 0;
        }
        return 0;
    }
};

}  // namespace engine
