/*
 * Fills buffers with random bytes from OpenSSL, in chunks of at most INT_MAX because RAND_bytes
 * takes its length as an int.
 */
#include "engine/crypto/SecureRandom.h"

#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <stdexcept>

namespace engine {

void SecureRandom::Fill(std::span<std::uint8_t> out) {
    std::size_t offset = 0;
    // An empty span skips the loop, so it succeeds without calling the generator.
    while (offset < out.size()) {
        const std::size_t chunk = std::min<std::size_t>(out.size() - offset, INT_MAX);
        if (RAND_bytes(out.data() + offset, static_cast<int>(chunk)) != 1)
            throw std::runtime_error("the system's secure random generator failed");
        offset += chunk;
    }
}

std::vector<std::uint8_t> SecureRandom::Bytes(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    Fill(bytes);
    return bytes;
}

}  // namespace engine
