#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4) through OpenSSL, one-shot or fed in chunks, so large files can be hashed while they
// stream to disk. Not thread-safe per object; separate objects may be used on separate threads.
class Sha256 {
public:
    static constexpr std::size_t DigestSize = 32;
    using Digest = std::array<std::uint8_t, DigestSize>;

    // Throws std::runtime_error only when OpenSSL cannot set the digest up (out of memory).
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void Update(std::span<const std::uint8_t> bytes);
    void Update(std::string_view bytes);
    // The digest of everything fed so far; the object starts over afterwards.
    Digest Finish();

    static Digest Hash(std::span<const std::uint8_t> bytes);
    static Digest Hash(std::string_view bytes);
    // 64 lower-case hexadecimal digits.
    static std::string ToHex(const Digest& digest);
    static std::string HashHex(std::string_view bytes);

private:
    void Start();
    void* context_ = nullptr;  // EVP_MD_CTX
};

}  // namespace engine
