#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. Bytes are kept in the order they are written in text, so ToString() reads them
// left to right; NewGuid() makes random version-4 ids.
class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    Guid() = default;  // the empty (all-zero) id
    explicit Guid(const Bytes& bytes) : bytes_(bytes) {}

    static Guid NewGuid();
    static Guid Empty() { return Guid(); }

    // Accepts "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" and 32 hex digits without dashes, in either case.
    // TryParse is for outside text; Parse throws std::invalid_argument and is for text known to be valid.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);

    std::string ToString() const;   // 8-4-4-4-12 lower-case hex digits
    std::string ToStringN() const;  // 32 lower-case hex digits

    const Bytes& GetBytes() const { return bytes_; }

    friend bool operator==(const Guid&, const Guid&) = default;

private:
    Bytes bytes_{};
};

}  // namespace engine
