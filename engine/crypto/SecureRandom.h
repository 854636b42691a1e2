#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Cryptographic random bytes from OpenSSL's generator (salts, IVs, GUIDs). Safe from any thread.
// A failing generator is a broken invariant: it throws std::runtime_error rather than hand out weak bytes.
class SecureRandom {
public:
    static void Fill(std::span<std::uint8_t> out);
    static std::vector<std::uint8_t> Bytes(std::size_t count);
};

}  // namespace engine
