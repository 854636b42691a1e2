/*
 * Tests CBC mode with a 32-byte block and PKCS#7 padding. Expected ciphertext comes from chaining
 * the slow reference cipher by hand, so chaining and padding are checked apart from the engine's
 * own code. Because that helper adds no padding, it can also encipher blocks with deliberately
 * wrong padding for the decryption tests. Bad data must give an empty optional, while a wrong key
 * or IV size must throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "RijndaelReference.h"
#include "TestBytes.h"
#include "engine/crypto/Rijndael.h"

using namespace crypto_test;
using engine::Rijndael256Cbc;

namespace {

const Bytes kKey = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// CBC by hand over already padded data, with the slow reference cipher: C_i = E(P_i xor C_(i-1)), C_0 = IV.
Bytes ReferenceCbcEncryptRaw(const Bytes& key, const Bytes& iv, const Bytes& padded) {
    // The input must already be a multiple of 32 bytes; otherwise the last slice would run past
    // its end.
    const reference::Cipher cipher(key, 32);
    Bytes out;
    Bytes previous = iv;
    for (std::size_t offset = 0; offset < padded.size(); offset += 32) {
        Bytes block(padded.begin() + static_cast<std::ptrdiff_t>(offset),
                    padded.begin() + static_cast<std::ptrdiff_t>(offset + 32));
        for (int i = 0; i < 32; ++i)
            block[static_cast<std::size_t>(i)] ^= previous[static_cast<std::size_t>(i)];
        // The fresh ciphertext block becomes the mask for the next plaintext block, which is what
        // links the chain.
        previous = cipher.Encrypt(block);
        out.insert(out.end(), previous.begin(), previous.end());
    }
    return out;
}

Bytes Pkcs7(Bytes data) {
    // The pad is 1 to 32 bytes and never 0: 33 bytes get 31 more, while 32 bytes get a whole extra
    // block. Decryption can therefore read the pad length from the last byte without ambiguity.
    const std::size_t pad = 32 - data.size() % 32;
    data.insert(data.end(), pad, static_cast<std::uint8_t>(pad));
    return data;
}

}  // namespace

TEST(Rijndael256Cbc, MatchesChainingAndPaddingByHand) {
    std::mt19937 rng(99);
    // The lengths sit on and around block edges, plus 100, which pads by 28 to 128.
    for (std::size_t length : {0u, 1u, 31u, 32u, 33u, 64u, 100u}) {
        SCOPED_TRACE(length);
        const Bytes plain = RandomBytes(rng, length);
        const Bytes cipherText = Rijndael256Cbc::Encrypt(kKey, kIv, plain);
        EXPECT_EQ(cipherText, ReferenceCbcEncryptRaw(kKey, kIv, Pkcs7(plain)));
        const auto back = Rijndael256Cbc::Decrypt(kKey, kIv, cipherText);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, plain);
    }
}

TEST(Rijndael256Cbc, RoundTripsLargeInputs) {
    std::mt19937 rng(5);
    const Bytes plain = RandomBytes(rng, 100000);
    const Bytes key = RandomBytes(rng, 32);
    const Bytes iv = RandomBytes(rng, 32);
    const Bytes cipherText = Rijndael256Cbc::Encrypt(key, iv, plain);
    // 100000 is exactly 3125 blocks, so padding adds a full one and the ciphertext is 3126 * 32 =
    // 100032 bytes.
    EXPECT_EQ(cipherText.size(), (plain.size() / 32 + 1) * 32);
    EXPECT_EQ(Rijndael256Cbc::Decrypt(key, iv, cipherText), plain);
}

TEST(Rijndael256Cbc, WholeBlocksGetAFullPaddingBlock) {
    for (std::size_t length : {0u, 32u, 64u}) {
        SCOPED_TRACE(length);
        const Bytes plain(length, 0x41);
        const Bytes cipherText = Rijndael256Cbc::Encrypt(kKey, kIv, plain);
        ASSERT_EQ(cipherText.size(), length + 32);
        // The last block deciphers to 32 bytes of 0x20.
        const Bytes padded = Pkcs7(plain);
        EXPECT_EQ(Bytes(padded.end() - 32, padded.end()), Bytes(32, 0x20));
        EXPECT_EQ(cipherText, ReferenceCbcEncryptRaw(kKey, kIv, padded));
    }
}

TEST(Rijndael256Cbc, IvChangesEveryBlock) {
    const Bytes plain(96, 0);
    Bytes otherIv = kIv;
    otherIv[0] ^= 1;
    const Bytes a = Rijndael256Cbc::Encrypt(kKey, kIv, plain);
    const Bytes b = Rijndael256Cbc::Encrypt(kKey, otherIv, plain);
    // The plaintext blocks are equal, yet the changed IV alters the first ciphertext block, which
    // feeds the second and so on. The loop also covers the fourth block, which holds only padding.
    for (std::size_t offset = 0; offset < a.size(); offset += 32)
        EXPECT_NE(Bytes(a.begin() + static_cast<std::ptrdiff_t>(offset),
                        a.begin() + static_cast<std::ptrdiff_t>(offset + 32)),
                  Bytes(b.begin() + static_cast<std::ptrdiff_t>(offset),
                        b.begin() + static_cast<std::ptrdiff_t>(offset + 32)));
    // Identical plaintext blocks must not give identical ciphertext blocks.
    EXPECT_NE(Bytes(a.begin(), a.begin() + 32), Bytes(a.begin() + 32, a.begin() + 64));
}

TEST(Rijndael256Cbc, RejectsLengthsThatAreNotWholeBlocks) {
    const Bytes good = Rijndael256Cbc::Encrypt(kKey, kIv, FromText("some text"));
    // The valid ciphertext is one block, so the shorter lengths truncate it and the longer ones
    // extend it with zeros. Length 0 is a multiple of 32 but is still refused, since even empty
    // plaintext enciphers to one block.
    for (std::size_t length : {0u, 1u, 31u, 33u, 63u}) {
        SCOPED_TRACE(length);
        Bytes data = good;
        data.resize(length, 0);
        EXPECT_FALSE(Rijndael256Cbc::Decrypt(kKey, kIv, data).has_value());
    }
}

// Bad padding built directly: the last plaintext block is enciphered as it is, without our padding rule.
TEST(Rijndael256Cbc, RejectsBadPadding) {
    struct Case {
        const char* name;
        Bytes lastBlock;
    };
    // Fills a block with one value and overwrites its end with the tail, so the last tail byte is
    // the claimed pad length.
    auto block = [](std::uint8_t fill, std::initializer_list<std::uint8_t> tail) {
        Bytes b(32, fill);
        std::copy(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size()));
        return b;
    };
    // The 33 and 255 cases fill the block with the pad value itself, so comparing bytes finds no
    // mismatch and only the upper limit of 32 can reject them. The final case is wrong only in the
    // block's first byte, so the check has to cover the entire pad.
    const Case cases[] = {
        {"pad byte 0", block(0x41, {0x00})},
        {"pad byte 33", block(0x21, {0x21})},
        {"pad byte 255", block(0xff, {0xff})},
        {"pad 3 with one wrong byte", block(0x41, {0x02, 0x03, 0x03})},
        {"pad 4 with the first wrong", block(0x41, {0x05, 0x04, 0x04, 0x04})},
        {"pad 32 with one wrong byte",
         [] {
             Bytes b(32, 0x20);
             b[0] = 0x1f;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bad block comes second, after a block of ordinary data, so there would be plaintext
        // to return if the padding were wrongly accepted.
        Bytes padded(64, 0x55);
        std::copy(c.lastBlock.begin(), c.lastBlock.end(), padded.begin() + 32);
        EXPECT_FALSE(
            Rijndael256Cbc::Decrypt(kKey, kIv, ReferenceCbcEncryptRaw(kKey, kIv, padded)).has_value());
    }
    // The edges that are valid: pad 1 and pad 32.
    Bytes one(63, 0x55);
    one.push_back(0x01);
    EXPECT_EQ(Rijndael256Cbc::Decrypt(kKey, kIv, ReferenceCbcEncryptRaw(kKey, kIv, one)), Bytes(63, 0x55));
    Bytes full(64, 0x20);
    std::fill(full.begin(), full.begin() + 32, 0x55);
    EXPECT_EQ(Rijndael256Cbc::Decrypt(kKey, kIv, ReferenceCbcEncryptRaw(kKey, kIv, full)), Bytes(32, 0x55));
}

TEST(Rijndael256Cbc, RejectsTamperedCiphertext) {
    const Bytes plain = FromText("a cached configuration that someone edited");  // 43 bytes: pad 21
    const Bytes good = Rijndael256Cbc::Encrypt(kKey, kIv, plain);
    // Flipping a bit in the block before the last flips the same bit of the last plaintext byte: 21 -> 20.
    Bytes flipped = good;
    // The ciphertext is two blocks, so this is index 31, the last byte of the first. Decryption
    // XORs it into the last byte of the second block, where the pad length then disagrees with the
    // pad bytes before it.
    flipped[flipped.size() - 33] ^= 0x01;
    EXPECT_FALSE(Rijndael256Cbc::Decrypt(kKey, kIv, flipped).has_value());
    // Changing the last byte itself garbles the whole last block.
    Bytes lastByte = good;
    lastByte.back() ^= 0x80;
    // A garbled block ends in valid padding about once in 256 tries. Key, IV and text are fixed
    // here, so the result is the same on each run, but changing any of them could land on such a
    // case.
    EXPECT_FALSE(Rijndael256Cbc::Decrypt(kKey, kIv, lastByte).has_value());
}

TEST(Rijndael256Cbc, RejectsWrongKeyAndIvSizes) {
    const Bytes shortKey(16, 1);
    const Bytes shortIv(16, 1);
    EXPECT_THROW(Rijndael256Cbc::Encrypt(shortKey, kIv, FromText("x")), std::invalid_argument);
    EXPECT_THROW(Rijndael256Cbc::Encrypt(kKey, shortIv, FromText("x")), std::invalid_argument);
    // The data is one whole block, so the key size is the only reason left to throw.
    EXPECT_THROW(Rijndael256Cbc::Decrypt(shortKey, kIv, Bytes(32)), std::invalid_argument);
}
