/*
 * Checks the engine's single-block cipher from three sides: published known answers, the slow
 * reference cipher, and OpenSSL for the 16-byte block. The two helpers wrap the engine's
 * buffer-filling calls so that results can be compared as values. The reference is itself held to
 * the known answers, which is what gives weight to its agreement with the engine on random inputs.
 * The closing tests cover in-place use and refused sizes.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "RijndaelReference.h"
#include "TestBytes.h"
#include "engine/crypto/Rijndael.h"

using namespace crypto_test;

namespace {

// The output buffer takes the size of the input, so a block of the wrong length reaches the engine
// with both sizes wrong.
Bytes Encrypt(const engine::Rijndael& cipher, const Bytes& block) {
    Bytes out(block.size());
    cipher.EncryptBlock(block, out);
    return out;
}

Bytes Decrypt(const engine::Rijndael& cipher, const Bytes& block) {
    Bytes out(block.size());
    cipher.DecryptBlock(block, out);
    return out;
}

// Values are hex text. No block size is stored, because the length of the plaintext determines it.
struct KnownAnswer {
    const char* name;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

// FIPS-197 appendix C: the 16-byte-block case, run through the same generic code as the 32-byte block.
const KnownAnswer kFips197[] = {
    {"C.1 AES-128", "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"C.2 AES-192", "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"C.3 AES-256", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
};

// Known answers for the 32- and 24-byte blocks, taken from an independent implementation (libmcrypt's
// "rijndael-256" / "rijndael-192", whose harness reproduced FIPS-197 C.3 above). They pin the row offsets
// 1, 3, 4 of the 32-byte block, which a self-made reference could share by mistake.
const KnownAnswer kWideBlocks[] = {
    {"256/256 sequence", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "623d2bd4ca3796dc3d02ecf2f37fb637fd3da58509cebb67ab9265b04db51e7d"},
    {"256/256 zeros", "0000000000000000000000000000000000000000000000000000000000000000",
     "0000000000000000000000000000000000000000000000000000000000000000",
     "c6227e7740b7e53b5cb77865278eab0726f62366d9aabad908936123a1fc8af3"},
    {"256/256 pattern", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff102132435465768798a9bacbdcedfe0f",
     "288fa9d23d00d9dc0a39b33fa92867c6488b5e0f18a6f74c072078ec815462e6"},
    {"256-bit block, 128-bit key", "000102030405060708090a0b0c0d0e0f",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "21c89c4a7ae37f185597362e5d20485f6144afed71bd4a798688662e6cde7dc4"},
    {"256-bit block, 192-bit key", "000102030405060708090a0b0c0d0e0f1011121314151617",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "d4cc0b070ebebd98ffa1c28e40bffa5db8bdb8fb5bfb6ccf23af2c1608967acc"},
    {"192-bit block, 256-bit key", "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "000102030405060708090a0b0c0d0e0f1011121314151617", "b5e5bb698a33a80e4daed256760f1a5f08cc6f181e67b5bc"},
};

// Runs a half-open range of vectors, so tables of different lengths can share the same checks.
void ExpectKnownAnswers(const KnownAnswer* begin, const KnownAnswer* end) {
    for (const KnownAnswer* v = begin; v != end; ++v) {
        SCOPED_TRACE(v->name);
        const Bytes key = FromHex(v->key);
        const Bytes plain = FromHex(v->plaintext);
        const Bytes expected = FromHex(v->ciphertext);
        // The plaintext length selects the block size, so 16-, 24- and 32-byte vectors pass
        // through the same loop.
        const engine::Rijndael cipher(key, plain.size());
        EXPECT_EQ(ToHex(Encrypt(cipher, plain)), v->ciphertext);
        // Decryption starts from the published ciphertext, not from the engine's own output.
        // Matching mistakes in both directions would cancel out in a round trip but not here.
        EXPECT_EQ(ToHex(Decrypt(cipher, expected)), v->plaintext);

        const reference::Cipher slow(key, static_cast<int>(plain.size()));
        // The message separates a faulty yardstick from a faulty engine; without it, a failure
        // here would look like the one a few lines up.
        EXPECT_EQ(ToHex(slow.Encrypt(plain)), v->ciphertext) << "the reference itself is wrong";
    }
}

}  // namespace

TEST(Rijndael, Fips197AppendixCVectors) {
    ExpectKnownAnswers(std::begin(kFips197), std::end(kFips197));
}

TEST(Rijndael, WideBlockKnownAnswers) {
    ExpectKnownAnswers(std::begin(kWideBlocks), std::end(kWideBlocks));
}

TEST(Rijndael, RoundCountsFollowTheLargerOfBlockAndKey) {
    // The count is the larger size in words plus 6. A 16-byte key gives 4 + 6 = 10 with a 16-byte
    // block but 8 + 6 = 14 with a 32-byte one, so a count taken from the key alone would fail the
    // second check.
    EXPECT_EQ(engine::Rijndael(Sequence(16), 16).Rounds(), 10);
    EXPECT_EQ(engine::Rijndael(Sequence(16), 32).Rounds(), 14);
    EXPECT_EQ(engine::Rijndael(Sequence(24), 24).Rounds(), 12);
    EXPECT_EQ(engine::Rijndael(Sequence(32), 16).Rounds(), 14);
    EXPECT_EQ(engine::Rijndael(Sequence(32), 32).BlockSize(), 32u);
}

// The fast cipher against the slow definition for every block and key size, on seeded random inputs.
TEST(Rijndael, MatchesTextbookReferenceOnRandomInputs) {
    // The fixed seed makes a failure repeatable. Adding or reordering draws changes the inputs
    // that follow.
    std::mt19937 rng(20240611);
    for (int blockBytes : {16, 24, 32}) {
        for (std::size_t keyBytes : {16u, 24u, 32u}) {
            SCOPED_TRACE("block " + std::to_string(blockBytes) + ", key " + std::to_string(keyBytes));
            // New keys test the key schedule and the 8 blocks per key test the rounds. Over nine
            // size pairs this makes 9 * 12 * 8 = 864 blocks.
            for (int trial = 0; trial < 12; ++trial) {
                const Bytes key = RandomBytes(rng, keyBytes);
                const engine::Rijndael fast(key, static_cast<std::size_t>(blockBytes));
                const reference::Cipher slow(key, blockBytes);
                for (int block = 0; block < 8; ++block) {
                    const Bytes plain = RandomBytes(rng, static_cast<std::size_t>(blockBytes));
                    const Bytes cipherText = Encrypt(fast, plain);
                    // The engine's ciphertext is compared with the reference first. After that,
                    // both ciphers decrypt the same agreed ciphertext, so a failure in either line
                    // below points to a decryption path.
                    ASSERT_EQ(cipherText, slow.Encrypt(plain));
                    ASSERT_EQ(Decrypt(fast, cipherText), plain);
                    ASSERT_EQ(slow.Decrypt(cipherText), plain);
                }
            }
        }
    }
}

// The 16-byte block is AES: OpenSSL is a second, independent check of the shared code path.
TEST(Rijndael, SixteenByteBlockMatchesOpenSslAes) {
    std::mt19937 rng(7);
    for (std::size_t keyBytes : {16u, 24u, 32u}) {
        // ECB enciphers blocks independently, so one OpenSSL call over 64 bytes yields four
        // single-block answers with no chaining to undo.
        const EVP_CIPHER* aes = keyBytes == 16   ? EVP_aes_128_ecb()
                                : keyBytes == 24 ? EVP_aes_192_ecb()
                                                 : EVP_aes_256_ecb();
        for (int trial = 0; trial < 20; ++trial) {
            const Bytes key = RandomBytes(rng, keyBytes);
            const Bytes plain = RandomBytes(rng, 16 * 4);
            // The smart pointer releases the context even when a failed ASSERT leaves the test
            // early.
            std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                                EVP_CIPHER_CTX_free);
            ASSERT_EQ(EVP_EncryptInit_ex(ctx.get(), aes, nullptr, key.data(), nullptr), 1);
            // With padding off and whole blocks as input, the single update call delivers the
            // complete output, so no final call is needed. The check on written confirms that all
            // 64 bytes arrived.
            EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
            Bytes expected(plain.size());
            int written = 0;
            ASSERT_EQ(EVP_EncryptUpdate(ctx.get(), expected.data(), &written, plain.data(),
                                        static_cast<int>(plain.size())),
                      1);
            ASSERT_EQ(written, static_cast<int>(plain.size()));

            const engine::Rijndael cipher(key, 16);
            for (std::size_t offset = 0; offset < plain.size(); offset += 16) {
                const Bytes block(plain.begin() + static_cast<std::ptrdiff_t>(offset),
                                  plain.begin() + static_cast<std::ptrdiff_t>(offset + 16));
                const Bytes want(expected.begin() + static_cast<std::ptrdiff_t>(offset),
                                 expected.begin() + static_cast<std::ptrdiff_t>(offset + 16));
                ASSERT_EQ(Encrypt(cipher, block), want);
                // Deciphers OpenSSL's block rather than the engine's own, which keeps the two
                // directions independent.
                ASSERT_EQ(Decrypt(cipher, want), block);
            }
        }
    }
}

TEST(Rijndael, WorksInPlace) {
    const engine::Rijndael cipher(Sequence(32), 32);
    const Bytes plain = Sequence(32);
    Bytes buffer = plain;
    // Input and output are the same buffer, so the engine must not overwrite input bytes it still
    // has to read.
    cipher.EncryptBlock(buffer, buffer);
    // Sequence(32) serves as both key and plaintext here, matching the first wide-block vector.
    // Reordering that table would break this line.
    EXPECT_EQ(ToHex(buffer), kWideBlocks[0].ciphertext);
    cipher.DecryptBlock(buffer, buffer);
    EXPECT_EQ(buffer, plain);
}

TEST(Rijndael, RejectsUnsupportedSizes) {
    // The first two cases have a bad key size with a valid block size, and the next two the
    // reverse, so both arguments are checked separately. A 64-byte block is refused although it is
    // a multiple of 32.
    EXPECT_THROW(engine::Rijndael(Sequence(20), 32), std::invalid_argument);
    EXPECT_THROW(engine::Rijndael(Sequence(0), 32), std::invalid_argument);
    EXPECT_THROW(engine::Rijndael(Sequence(32), 20), std::invalid_argument);
    EXPECT_THROW(engine::Rijndael(Sequence(32), 64), std::invalid_argument);
    const engine::Rijndael cipher(Sequence(32), 32);
    Bytes small(16), block(32);
    // One call has a short input and the other a short output, so checking only one of the two
    // buffers would not pass.
    EXPECT_THROW(cipher.EncryptBlock(small, block), std::invalid_argument);
    EXPECT_THROW(cipher.DecryptBlock(block, small), std::invalid_argument);
}
