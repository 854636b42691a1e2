/*
 * Scans the text once from left to right, copying characters and swapping each complete token for
 * its value.
 */
#include "menus/home/TextPlaceholders.h"

#include <cstddef>

std::string FillPlaceholders(std::string_view text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            std::size_t index = 0;
            // Stops after nine digits, so index stays at or below 999999999 and cannot overflow.
            while (j < text.size() && j - i <= 9 && text[j] >= '0' && text[j] <= '9')
                index = index * 10 + static_cast<std::size_t>(text[j++] - '0');
            if (j > i + 1 && j < text.size() && text[j] == '}' && index < values.size()) {
                out += values[index];
                i = j + 1;
                continue;
            }
        }
        // A token without a value loses nothing: for "{7}" with two values only the brace is
        // copied here, and the scan goes on at the 7.
        out += text[i++];
    }
    return out;
}
