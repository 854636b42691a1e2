/*
 * Creates, parses and prints 16-byte ids, with the first two hex digits always belonging to byte
 * 0. Format and TryParse place dashes before the same bytes, 4, 6, 8 and 10, and have to agree for
 * text to survive a round trip.
 */
#include "engine/crypto/Guid.h"

#include <stdexcept>

#include "engine/crypto/SecureRandom.h"

namespace engine {
namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The reserve covers the longer form, 32 digits plus 4 dashes.
std::string Format(const Guid::Bytes& bytes, bool dashes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (dashes && (i == 4 || i == 6 || i == 8 || i == 10)) text += '-';
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0f];
    }
    return text;
}

}  // namespace

Guid Guid::NewGuid() {
    Bytes bytes;
    SecureRandom::Fill(bytes);
    // The masks keep the remaining random bits, so 0xAB becomes 0x4B here. Together the two lines
    // fix 6 bits and leave 122 random.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return Guid(bytes);
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    const bool dashed = text.size() == 36;
    // Checking the length first keeps the indexing below in range: 16 pairs, plus 4 dashes in the
    // long form, use up exactly 32 or 36 characters.
    if (!dashed && text.size() != 32) return std::nullopt;
    Bytes bytes{};
    std::size_t pos = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
            if (text[pos] != '-') return std::nullopt;
            ++pos;
        }
        const int high = HexValue(text[pos]);
        const int low = HexValue(text[pos + 1]);
        // HexValue returns -1 for a non-hex character, so this must come before the digits are
        // combined.
        if (high < 0 || low < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
        pos += 2;
    }
    return Guid(bytes);
}

Guid Guid::Parse(std::string_view text) {
    if (auto guid = TryParse(text)) return *guid;
    throw std::invalid_argument("not a GUID: expected 32 hex digits, optionally as 8-4-4-4-12");
}

std::string Guid::ToString() const {
    return Format(bytes_, true);
}
std::string Guid::ToStringN() const {
    return Format(bytes_, false);
}

}  // namespace engine
