/*
 * Checks PBKDF2 with HMAC-SHA1 against published vectors, then checks that the byte and text
 * password overloads agree and that zero counts are refused. Derived keys are compared as hex, so
 * a mismatch is readable in the test output.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TestBytes.h"
#include "engine/crypto/Pbkdf2.h"

using namespace crypto_test;

// RFC 6070 test vectors for PBKDF2-HMAC-SHA1 (the 16,777,216-iteration vector is left out for time).
TEST(Pbkdf2, Rfc6070Vectors) {
    struct Vector {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* expected;
    };
    // The 25-byte case needs two 20-byte SHA-1 blocks, with 5 bytes taken from the second. The
    // last case passes explicit lengths, since a plain literal would stop at the embedded zero and
    // lose the rest.
    const Vector vectors[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16,
         "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.expected);
        EXPECT_EQ(ToHex(engine::Pbkdf2::DeriveHmacSha1(v.password, FromText(v.salt), v.iterations, v.length)),
                  v.expected);
    }
}

TEST(Pbkdf2, ByteAndTextPasswordsAgree) {
    const Bytes salt = Sequence(32);
    // The password holds bytes above 0x7f, so re-encoding the text or mishandling signed chars
    // would make the overloads differ.
    EXPECT_EQ(engine::Pbkdf2::DeriveHmacSha1(FromText("p\xc3\xa4ss"), salt, 1000, 32),
              engine::Pbkdf2::DeriveHmacSha1("p\xc3\xa4ss", salt, 1000, 32));
    EXPECT_EQ(engine::Pbkdf2::DeriveHmacSha1("", salt, 10, 32).size(), 32u);
}

TEST(Pbkdf2, RejectsMeaninglessArguments) {
    // Zero iterations and zero output length are tried separately, so neither check can hide the
    // absence of the other.
    EXPECT_THROW(engine::Pbkdf2::DeriveHmacSha1("pw", Sequence(8), 0, 32), std::invalid_argument);
    EXPECT_THROW(engine::Pbkdf2::DeriveHmacSha1("pw", Sequence(8), 1, 0), std::invalid_argument);
}
