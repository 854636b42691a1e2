/*
 * Exercises gzip compression and decompression through round trips, streams made elsewhere, and
 * deliberately broken input. Two helpers call zlib directly to wrap the same text as a zlib stream
 * or as bare deflate data, which the reader must tell apart from gzip. The failure tests pin which
 * status is returned, separating data that is not gzip, is cut short, is damaged or would grow
 * past the caller's limit.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "TestBytes.h"
#include "engine/crypto/Gzip.h"

using namespace crypto_test;
using engine::Gzip;
using engine::GzipStatus;

namespace {

// Made by the gzip tool: "hello, free kick\n" with no name, and "named\n" with the file name "a.txt".
const Bytes kFromGzipTool = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0xcb, 0x48, 0xcd,
                             0xc9, 0xc9, 0xd7, 0x51, 0x48, 0x2b, 0x4a, 0x4d, 0x55, 0xc8, 0xce, 0x4c, 0xce,
                             0xe6, 0x02, 0x00, 0x6b, 0xda, 0xc1, 0xcc, 0x11, 0x00, 0x00, 0x00};
// The optional file name sits between the fixed header and the deflate data, so a reader that
// assumes a 10-byte header would start decoding in the wrong place.
const Bytes kWithFileName = {0x1f, 0x8b, 0x08, 0x08, 0x00, 0xf1, 0x53, 0x65, 0x00, 0x03, 0x61,
                             0x2e, 0x74, 0x78, 0x74, 0x00, 0xcb, 0x4b, 0xcc, 0x4d, 0x4d, 0xe1,
                             0x02, 0x00, 0xdc, 0xf0, 0x7a, 0x41, 0x06, 0x00, 0x00, 0x00};

// Size goes in as the buffer capacity, with compressBound covering the worst case, and compress2
// overwrites it with the length actually written. The resize then drops the unused tail.
Bytes ZlibStream(const Bytes& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 6), Z_OK);
    out.resize(size);
    return out;
}

Bytes RawDeflate(const Bytes& data) {
    z_stream s{};
    // Negative window bits tell zlib to write raw deflate, with neither header nor checksum; 15 is
    // the usual 32 KB window.
    EXPECT_EQ(deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&s, static_cast<uLong>(data.size())));
    s.next_in = const_cast<Bytef*>(data.data());
    s.avail_in = static_cast<uInt>(data.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // One Z_FINISH call is enough because the output buffer has the size given by deflateBound, so
    // the stream ends without a second round.
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace

TEST(Gzip, RoundTripsAndWritesAGzipHeader) {
    std::mt19937 rng(3);
    Bytes repetitive;
    for (int i = 0; i < 20000; ++i) {
        const std::string line = "{\"id\":" + std::to_string(i) + ",\"name\":\"player\"}\n";
        repetitive.insert(repetitive.end(), line.begin(), line.end());
    }
    // The inputs cover no data, a single byte, short text, random bytes that hardly compress, and
    // long text that compresses well.
    const Bytes inputs[] = {Bytes{}, FromText("x"), FromText("hello, free kick\n"), RandomBytes(rng, 300000),
                            repetitive};
    for (const Bytes& input : inputs) {
        SCOPED_TRACE(input.size());
        const Bytes packed = Gzip::Compress(input);
        ASSERT_GE(packed.size(), 18u);  // 10-byte header, deflate data, 8-byte trailer
        EXPECT_EQ(packed[0], 0x1f);
        EXPECT_EQ(packed[1], 0x8b);
        EXPECT_EQ(packed[2], 0x08);  // deflate
        const auto result = Gzip::Decompress(packed);
        ASSERT_EQ(result.status, GzipStatus::Ok);
        EXPECT_EQ(result.bytes, input);
    }
    EXPECT_LT(Gzip::Compress(repetitive).size(), repetitive.size() / 10);
}

TEST(Gzip, ReadsStreamsFromOtherWriters) {
    auto plain = Gzip::Decompress(kFromGzipTool);
    ASSERT_TRUE(plain.Ok());
    EXPECT_EQ(plain.bytes, FromText("hello, free kick\n"));
    auto named = Gzip::Decompress(kWithFileName);
    ASSERT_TRUE(named.Ok());
    EXPECT_EQ(named.bytes, FromText("named\n"));
}

TEST(Gzip, ReadsConcatenatedMembers) {
    Bytes both = Gzip::Compress(FromText("first "));
    const Bytes second = Gzip::Compress(FromText("second"));
    both.insert(both.end(), second.begin(), second.end());
    const auto result = Gzip::Decompress(both);
    ASSERT_TRUE(result.Ok());
    EXPECT_EQ(result.bytes, FromText("first second"));
}

TEST(Gzip, RejectsDataThatIsNotGzip) {
    const Bytes text = FromText("{\"plain\":\"json, not compressed\"}");
    EXPECT_EQ(Gzip::Decompress(text).status, GzipStatus::NotGzip);
    EXPECT_EQ(Gzip::Decompress(ZlibStream(text)).status, GzipStatus::NotGzip);
    EXPECT_EQ(Gzip::Decompress(RawDeflate(text)).status, GzipStatus::NotGzip);
    // Empty input counts as cut short, since no byte contradicts the signature.
    EXPECT_EQ(Gzip::Decompress(Bytes{}).status, GzipStatus::Truncated);
    // The right signature with a compression method other than deflate.
    Bytes otherMethod = kFromGzipTool;
    otherMethod[2] = 0x07;
    EXPECT_EQ(Gzip::Decompress(otherMethod).status, GzipStatus::Damaged);
}

TEST(Gzip, EveryTruncationIsReportedAsTruncated) {
    const Bytes packed = Gzip::Compress(FromText("a save file body that gets cut short somewhere"));
    // Cuts run from one byte up to one byte short of the whole, so they fall in the header, the
    // deflate data and the trailer. Even a lone first signature byte must give Truncated rather
    // than NotGzip, and no partly decoded bytes may be handed back.
    for (std::size_t length = 1; length < packed.size(); ++length) {
        SCOPED_TRACE(length);
        const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(length));
        const auto result = Gzip::Decompress(cut);
        EXPECT_EQ(result.status, GzipStatus::Truncated);
        EXPECT_TRUE(result.bytes.empty());
    }
}

TEST(Gzip, DetectsDamage) {
    const Bytes packed = Gzip::Compress(FromText("checksummed content, checksummed content"));
    struct Case {
        const char* name;
        std::size_t offsetFromEnd;
    };
    // The trailer is a 4-byte CRC followed by a 4-byte length, both little-endian. Counted from
    // the end, the CRC occupies offsets 8 to 5 and the length 4 to 1, so these cases hit the
    // lowest and highest byte of both fields.
    for (const Case& c :
         {Case{"crc", 8}, Case{"crc high byte", 5}, Case{"length", 4}, Case{"length high byte", 1}}) {
        SCOPED_TRACE(c.name);
        Bytes damaged = packed;
        damaged[damaged.size() - c.offsetFromEnd] ^= 0x01;
        EXPECT_EQ(Gzip::Decompress(damaged).status, GzipStatus::Damaged);
    }
    // More data after a member is legal only if it is another member, as in the concatenation
    // test. These two bytes do not begin one.
    Bytes trailing = packed;
    trailing.push_back(0x00);
    trailing.push_back(0x42);
    EXPECT_EQ(Gzip::Decompress(trailing).status, GzipStatus::Damaged);

    // Garbage in the deflate data itself: whatever it decodes to, it is never accepted.
    std::mt19937 rng(11);
    Bytes noise = {0x1f, 0x8b, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03};
    const Bytes random = RandomBytes(rng, 200);
    noise.insert(noise.end(), random.begin(), random.end());
    // Only failure is checked, not the status, because random bits may break off as an invalid
    // code or simply run out of input.
    EXPECT_FALSE(Gzip::Decompress(noise).Ok());
}

TEST(Gzip, HonoursTheOutputLimit) {
    const Bytes zeros(4 * 1024 * 1024, 0);
    const Bytes bomb = Gzip::Compress(zeros);
    ASSERT_LT(bomb.size(), 64u * 1024);
    EXPECT_EQ(Gzip::Decompress(bomb, 1024 * 1024).status, GzipStatus::TooLarge);
    // The limit is inclusive: one byte below the real size fails, while the exact size succeeds.
    // An empty result fits even a limit of 0.
    EXPECT_EQ(Gzip::Decompress(bomb, zeros.size() - 1).status, GzipStatus::TooLarge);
    const auto exact = Gzip::Decompress(bomb, zeros.size());
    ASSERT_TRUE(exact.Ok());
    EXPECT_EQ(exact.bytes.size(), zeros.size());
    EXPECT_EQ(Gzip::Decompress(Gzip::Compress(Bytes{}), 0).status, GzipStatus::Ok);
}
