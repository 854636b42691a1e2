/*
 * Checks the SHA-256 hasher against known digests, first in one call per message, then through
 * incremental updates on one object. Both tests read the same table, the second by fixed index, so
 * the order of its rows matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/crypto/Sha256.h"

using engine::Sha256;

namespace {

struct Vector {
    std::string input;
    const char* digest;
};

// FIPS 180-2 / NIST example messages.
const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

}  // namespace

TEST(Sha256Test, MatchesPublishedVectors) {
    for (const Vector& v : kVectors) {
        // Cut to 20 characters, since one input is a million long.
        SCOPED_TRACE(v.input.substr(0, 20));
        EXPECT_EQ(Sha256::HashHex(v.input), v.digest);
    }
}

TEST(Sha256Test, ChunksGiveTheSameDigestAndFinishStartsOver) {
    const std::string message = kVectors[2].input;
    Sha256 hash;
    // Uneven chunks, including empty ones, across the 64-byte block boundary.
    for (std::size_t at = 0, step = 0; at < message.size(); at += step) {
        // Chunk lengths follow the position: 1 at 0, 2 at 1, 4 at 3, then 1 again at 7.
        step = std::min<std::size_t>(1 + (at % 7), message.size() - at);
        hash.Update(std::string_view(message).substr(at, step));
        hash.Update(std::string_view());
    }
    EXPECT_EQ(Sha256::ToHex(hash.Finish()), kVectors[2].digest);
    // No reset in between, so a right digest here shows that Finish cleared the first message.
    hash.Update(std::string_view("abc"));
    EXPECT_EQ(Sha256::ToHex(hash.Finish()), kVectors[1].digest);
}
