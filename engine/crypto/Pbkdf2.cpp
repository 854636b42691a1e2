/*
 * Derives key bytes from a password and salt through OpenSSL's PBKDF2 with HMAC-SHA1. The text
 * overload only views its characters as bytes and calls the span overload, which holds the range
 * checks and the OpenSSL call. Bad arguments throw std::invalid_argument before OpenSSL is
 * reached; a failure inside it throws std::runtime_error.
 */
#include "engine/crypto/Pbkdf2.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace engine {

std::vector<std::uint8_t> Pbkdf2::DeriveHmacSha1(std::span<const std::uint8_t> password,
                                                 std::span<const std::uint8_t> salt, int iterations,
                                                 std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    // OpenSSL takes its lengths as int, so anything above INT_MAX is refused here, before the
    // casts below could change the value.
    if (length < 1 || length > INT_MAX) throw std::invalid_argument("PBKDF2 output length out of range");
    if (password.size() > INT_MAX || salt.size() > INT_MAX)
        throw std::invalid_argument("PBKDF2 password or salt too long");

    // OpenSSL wants non-null pointers even for empty inputs.
    static const unsigned char kNothing = 0;
    const char* pass = password.empty() ? reinterpret_cast<const char*>(&kNothing)
                                        : reinterpret_cast<const char*>(password.data());
    const unsigned char* saltBytes = salt.empty() ? &kNothing : salt.data();

    std::vector<std::uint8_t> out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(pass, static_cast<int>(password.size()), saltBytes,
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               out.data()) != 1)
        throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
    return out;
}

// Nothing is copied, and a view with null data is fine because the span overload substitutes its
// own pointer for empty input.
std::vector<std::uint8_t> Pbkdf2::DeriveHmacSha1(std::string_view password,
                                                 std::span<const std::uint8_t> salt, int iterations,
                                                 std::size_t length) {
    return DeriveHmacSha1(std::span(reinterpret_cast<const std::uint8_t*>(password.data()), password.size()),
                          salt, iterations, length);
}

}  // namespace engine
