#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// The Rijndael block cipher with a selectable block size (16, 24 or 32 bytes) and key size (16, 24 or
// 32 bytes). AES is the 16-byte-block case; our save files need the 32-byte block, which AES libraries do
// not offer, so the cipher is our own. Table-driven: each round is 32-bit lookups and XORs only.
// A key schedule is immutable after construction, so one instance may be used from several threads.
class Rijndael {
public:
    static constexpr std::size_t MaxBlockSize = 32;

    // Throws std::invalid_argument for an unsupported key or block size (a caller bug, not a data error).
    Rijndael(std::span<const std::uint8_t> key, std::size_t blockSize);
    ~Rijndael();
    Rijndael(const Rijndael&) = default;
    Rijndael& operator=(const Rijndael&) = default;

    std::size_t BlockSize() const { return static_cast<std::size_t>(nb_) * 4; }
    int Rounds() const { return rounds_; }

    // in and out are exactly BlockSize() bytes and may be the same buffer; other sizes throw
    // std::invalid_argument.
    void EncryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;
    void DecryptBlock(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) const;

    // Unchecked forms for the cipher modes: both pointers address BlockSize() bytes.
    void EncryptBlockRaw(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlockRaw(const std::uint8_t* in, std::uint8_t* out) const;

private:
    // Largest schedule: 8 columns * (14 rounds + 1).
    static constexpr std::size_t MaxScheduleWords = 8 * 15;

    int nb_ = 0;
    int rounds_ = 0;
    std::array<std::uint32_t, MaxScheduleWords> encryptKeys_{};
    std::array<std::uint32_t, MaxScheduleWords> decryptKeys_{};
};

// Rijndael with a 32-byte block and a 32-byte key in CBC mode with PKCS #7 padding over 32-byte blocks:
// the envelope of the enciphered save files.
class Rijndael256Cbc {
public:
    static constexpr std::size_t BlockSize = 32;
    static constexpr std::size_t KeySize = 32;

    // Always adds 1 to 32 bytes of padding, so the result is a whole number of blocks and never empty.
    // key and iv must be 32 bytes each (std::invalid_argument otherwise).
    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> key,
                                             std::span<const std::uint8_t> iv,
                                             std::span<const std::uint8_t> plaintext);

    // nullopt when the ciphertext is empty, not a whole number of blocks, or its padding is wrong (a wrong
    // key or damaged data shows up here). key and iv must be 32 bytes each (std::invalid_argument otherwise).
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> key,
                                                            std::span<const std::uint8_t> iv,
                                                            std::span<const std::uint8_t> ciphertext);
};

}  // namespace engine
