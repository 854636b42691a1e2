/*
 * Checks that GUID text and bytes convert both ways, that new GUIDs carry the random-version
 * markings, and that malformed text is refused. CountingGuid supplies a value whose bytes equal
 * their own indices, so a swapped byte shows up in the text. The last test covers the random
 * source on its own, without going through Guid.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>

#include "engine/crypto/Guid.h"
#include "engine/crypto/SecureRandom.h"

using engine::Guid;

namespace {

// Byte i holds i, so the expected text reads 00, 01, 02 up to 0f. A layout that reversed the
// leading fields would print 03020100 first and fail.
Guid CountingGuid() {
    Guid::Bytes bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return Guid(bytes);
}

}  // namespace

TEST(Guid, FormatsBytesInOrder) {
    EXPECT_EQ(CountingGuid().ToString(), "00010203-0405-0607-0809-0a0b0c0d0e0f");
    EXPECT_EQ(CountingGuid().ToStringN(), "000102030405060708090a0b0c0d0e0f");
    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_EQ(Guid(), Guid::Empty());
}

TEST(Guid, NewGuidsAreRandomVersionFour) {
    // The fixed 4 opens the third group, and [89ab] opens the fourth because the top two bits
    // there must be binary 10, leaving four possible digits.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const Guid guid = Guid::NewGuid();
        const std::string text = guid.ToString();
        ASSERT_TRUE(std::regex_match(text, form)) << text;
        EXPECT_NE(guid, Guid::Empty());
        seen.insert(text);
    }
    // A set drops duplicates, so a single repeat among the 200 texts would leave a smaller size.
    EXPECT_EQ(seen.size(), 200u);
}

TEST(Guid, ParsesBothFormsInEitherCase) {
    const Guid guid = Guid::NewGuid();
    EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
    EXPECT_EQ(Guid::Parse(guid.ToStringN()), guid);
    EXPECT_EQ(Guid::Parse("00010203-0405-0607-0809-0A0B0C0D0E0F"), CountingGuid());
    EXPECT_EQ(Guid::TryParse("000102030405060708090A0b0C0d0E0f"), CountingGuid());
}

TEST(Guid, RejectsMalformedText) {
    const char* bad[] = {
        "",
        "00010203-0405-0607-0809-0a0b0c0d0e0",     // one digit short
        "00010203-0405-0607-0809-0a0b0c0d0e0f0",   // one digit long
        "000102030-405-0607-0809-0a0b0c0d0e0f",    // dash misplaced
        "00010203-0405-0607-0809-0a0b0c0d0e0g",    // not hex
        "00010203+0405-0607-0809-0a0b0c0d0e0f",    // wrong separator
        "{00010203-0405-0607-0809-0a0b0c0d0e0f}",  // braces are not accepted
        "000102030405060708090a0b0c0d0e0f0000",    // 36 characters, no dashes
        "0x0102030405060708090a0b0c0d0e0f",        // prefix
        " 00010203040506070809a0b0c0d0e0f",        // space
    };
    // Both entry points get the same input because they fail differently: TryParse returns an
    // empty optional and Parse throws. The prefix and space cases are exactly 32 characters long,
    // so a length check alone cannot reject them.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::TryParse(text).has_value());
        EXPECT_THROW(Guid::Parse(text), std::invalid_argument);
    }
}

TEST(SecureRandom, FillsEveryByte) {
    // 4 KB of zeros would survive a generator that writes nothing; the chance of a real one leaving a 64-byte
    // window all zero is nil.
    std::vector<std::uint8_t> buffer(4096, 0);
    engine::SecureRandom::Fill(buffer);
    for (std::size_t offset = 0; offset < buffer.size(); offset += 64) {
        bool any = false;
        for (std::size_t i = offset; i < offset + 64; ++i) any |= buffer[i] != 0;
        EXPECT_TRUE(any) << offset;
    }
    // Two independent 32-byte draws match with probability 2^-256, so equality means the output
    // repeats.
    EXPECT_NE(engine::SecureRandom::Bytes(32), engine::SecureRandom::Bytes(32));
    EXPECT_TRUE(engine::SecureRandom::Bytes(0).empty());
}
