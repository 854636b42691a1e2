/*
 * Enciphers a byte payload under a pass phrase and reverses it. Encrypt writes the salt and IV in
 * clear ahead of the ciphertext; DecryptStream cuts them off again and derives the same key from
 * them.
 */
#include "frame/save/StringCipher.h"

#include "engine/crypto/Pbkdf2.h"
#include "engine/crypto/Rijndael.h"
#include "engine/crypto/SecureRandom.h"

static_assert(StringCipher::Keysize / 8 == engine::Rijndael256Cbc::KeySize);
static_assert(StringCipher::IvSize == engine::Rijndael256Cbc::BlockSize);

std::vector<std::uint8_t> StringCipher::Generate256BitsOfRandomEntropy() {
    // 32 bytes are 256 bits, used for both salt and IV; the count must equal SaltSize and IvSize,
    // or the reader would cut the header at the wrong offsets.
    return engine::SecureRandom::Bytes(32);
}

std::vector<std::uint8_t> StringCipher::DeriveKey(std::string_view passPhrase,
                                                  std::span<const std::uint8_t> salt) {
    // The iteration count is not stored in the output, so changing it makes existing files
    // undecipherable.
    return engine::Pbkdf2::DeriveHmacSha1(passPhrase, salt, DerivationIterations, Keysize / 8);
}

std::vector<std::uint8_t> StringCipher::Encrypt(std::span<const std::uint8_t> plainText,
                                                std::string_view passPhrase) {
    const std::vector<std::uint8_t> salt = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> iv = Generate256BitsOfRandomEntropy();
    const std::vector<std::uint8_t> key = DeriveKey(passPhrase, salt);
    const std::vector<std::uint8_t> cipher = engine::Rijndael256Cbc::Encrypt(key, iv, plainText);

    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + cipher.size());
    out.insert(out.end(), salt.begin(), salt.end());
    out.insert(out.end(), iv.begin(), iv.end());
    out.insert(out.end(), cipher.begin(), cipher.end());
    return out;
}

std::optional<std::vector<std::uint8_t>> StringCipher::DecryptStream(std::span<const std::uint8_t> cipherText,
                                                                     std::string_view passPhrase) {
    // Guards the subspan calls, whose offsets must lie within the input. Exactly 64 bytes pass
    // here and leave an empty ciphertext for Decrypt to refuse.
    if (cipherText.size() < HeaderSize) return std::nullopt;
    const auto salt = cipherText.subspan(0, SaltSize);
    const auto iv = cipherText.subspan(SaltSize, IvSize);
    const std::vector<std::uint8_t> key = DeriveKey(passPhrase, salt);
    return engine::Rijndael256Cbc::Decrypt(key, iv, cipherText.subspan(HeaderSize));
}
