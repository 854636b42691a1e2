#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class GzipStatus {
    Ok,
    NotGzip,    // no gzip signature: plain data, a zlib stream or raw deflate
    Damaged,    // bad header, bad deflate data, checksum or length mismatch, or bytes after the stream
    Truncated,  // the input ended before the stream did
    TooLarge,   // decompressed output would pass the caller's limit
};

struct GzipResult {
    GzipStatus status = GzipStatus::Ok;
    std::vector<std::uint8_t> bytes;  // empty unless status is Ok

    bool Ok() const { return status == GzipStatus::Ok; }
};

// gzip (RFC 1952) through zlib. Decompression takes outside data, so it never throws on bad input and
// never grows past its limit.
class Gzip {
public:
    static constexpr std::size_t DefaultMaxOutput = std::size_t{256} * 1024 * 1024;

    // One gzip member, deflate at zlib's default level. Throws std::bad_alloc only when memory runs out.
    static std::vector<std::uint8_t> Compress(std::span<const std::uint8_t> data);

    // Accepts one or more concatenated gzip members (RFC 1952 allows a series) and nothing else.
    static GzipResult Decompress(std::span<const std::uint8_t> data,
                                 std::size_t maxOutput = DefaultMaxOutput);
};

}  // namespace engine
