/*
 * Converts between UTF-8 bytes and code points, and counts or trims text by code point instead of
 * by byte. Decode is the base: Count and PopBack step through a string with it, so they agree on
 * where a character starts, also in broken text. Append is the opposite direction and adds the
 * encoded bytes to an existing string.
 */
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Small UTF-8 helpers for the UI's text handling.
class Utf8 {
public:
    // The code point at i, moving i past it; a broken sequence yields U+FFFD and moves one byte.
    static char32_t Decode(std::string_view s, std::size_t& i) {
        // i must be below s.size(), as the lead byte is read unchecked.
        auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            return lead;
        }
        // The lead byte's top bits give the number of bytes to follow; -1 marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        const int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
            ++i;
            return 0xFFFD;
        }
        // Keeps the payload bits of the lead: 5, 4 or 3 for one, two or three following bytes. For
        // C3 A9 that is 3, and (3 << 6) | 0x29 gives U+00E9.
        char32_t cp = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char next = byte(i + static_cast<std::size_t>(k));
            if ((next & 0xC0) != 0x80) {
                // Skips the lead only, so the byte that broke the sequence is decoded on its own:
                // C3 41 gives U+FFFD, then "A".
                ++i;
                return 0xFFFD;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(extra) + 1;
        return cp;
    }

    static void Append(std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes E2 82 AC.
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

    static std::size_t Count(std::string_view s) {
        std::size_t n = 0;
        // Ends for any input, because Decode moves i by at least one byte; each step counts as one
        // character.
        for (std::size_t i = 0; i < s.size(); ++n) Decode(s, i);
        return n;
    }

    // Removes the last code point; nothing for an empty string.
    static void PopBack(std::string& s) {
        if (s.empty()) return;
        // Scans from the front so that last is a boundary as Decode sees it, even when the tail is
        // malformed.
        std::size_t i = 0, last = 0;
        while (i < s.size()) {
            last = i;
            Decode(s, i);
        }
        s.erase(last);
    }
};

}  // namespace engine
