#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The envelope of enciphered save files: salt (32 bytes) | IV (32 bytes) | Rijndael-256/CBC/PKCS #7
// ciphertext, keyed by PBKDF2-HMAC-SHA1 of the pass phrase over the salt. Stateless; safe from any thread.
class StringCipher {
public:
    static constexpr int Keysize = 256;  // bits; the derived key is Keysize / 8 bytes
    static constexpr int DerivationIterations = 1000;
    static constexpr std::size_t SaltSize = 32;
    static constexpr std::size_t IvSize = 32;
    static constexpr std::size_t HeaderSize = SaltSize + IvSize;

    // A new salt and IV on every call, so two saves of one text never produce the same file.
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plainText,
                                             std::string_view passPhrase);

    // The deciphered bytes of everything after the first 64 bytes; nullopt when the input is shorter than the
    // header, the ciphertext is empty or not whole blocks, or the padding is wrong (a wrong pass phrase or
    // damaged data).
    static std::optional<std::vector<std::uint8_t>> DecryptStream(std::span<const std::uint8_t> cipherText,
                                                                  std::string_view passPhrase);

    static std::vector<std::uint8_t> Generate256BitsOfRandomEntropy();

private:
    static std::vector<std::uint8_t> DeriveKey(std::string_view passPhrase,
                                               std::span<const std::uint8_t> salt);
};
