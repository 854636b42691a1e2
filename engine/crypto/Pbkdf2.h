#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// PBKDF2 (RFC 2898) with HMAC-SHA1 as the pseudo-random function, through OpenSSL.
class Pbkdf2 {
public:
    // iterations >= 1 and length >= 1, else std::invalid_argument.
    static std::vector<std::uint8_t> DeriveHmacSha1(std::span<const std::uint8_t> password,
                                                    std::span<const std::uint8_t> salt, int iterations,
                                                    std::size_t length);
    // The password as its bytes (UTF-8 text as it is).
    static std::vector<std::uint8_t> DeriveHmacSha1(std::string_view password,
                                                    std::span<const std::uint8_t> salt, int iterations,
                                                    std::size_t length);
};

}  // namespace engine
