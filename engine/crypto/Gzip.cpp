#include "engine/crypto/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

namespace engine {
namespace {

// windowBits 15 plus 16 selects the gzip wrapper on both sides; inflate then refuses zlib and raw streams.
constexpr int kGzipWindowBits = 15 + 16;
constexpr std::size_t kMaxChunk = std::numeric_limits<uInt>::max();

bool HasGzipSignature(std::span<const std::uint8_t> data) {
    return data.size() >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

}  // namespace

std::vector<std::uint8_t> Gzip::Compress(std::span<const std::uint8_t> data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::bad_alloc();  // the arguments are fixed and valid, so only memory can be missing

    std::vector<std::uint8_t> out;
    // deflateBound is exact for one call; larger inputs go through in chunks and the vector grows.
    const std::size_t firstChunk = std::min(data.size(), kMaxChunk);
    out.resize(deflateBound(&stream, static_cast<uLong>(firstChunk)) + 64);

    std::size_t consumed = 0;
    std::size_t produced = 0;
    int result = Z_OK;
    do {
        const std::size_t inChunk = std::min(data.size() - consumed, kMaxChunk);
        const bool last = consumed + inChunk == data.size();
        stream.next_in = const_cast<Bytef*>(data.data() + consumed);  // zlib's API is not const-correct
        stream.avail_in = static_cast<uInt>(inChunk);
        do {
            if (produced == out.size()) out.resize(out.size() * 2);
            const std::size_t room = std::min(out.size() - produced, kMaxChunk);
            stream.next_out = out.data() + produced;
            stream.avail_out = static_cast<uInt>(room);
            result = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (result == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                throw std::logic_error("deflate state corrupted");
            }
            produced += room - stream.avail_out;
        } while (stream.avail_in != 0 || (last && result != Z_STREAM_END));
        consumed += inChunk;
    } while (consumed < data.size());
    deflateEnd(&stream);
    out.resize(produced);
    return out;
}

GzipResult Gzip::Decompress(std::span<const std::uint8_t> data, std::size_t maxOutput) {
    GzipResult result;
    if (!HasGzipSignature(data)) {
        result.status = (data.size() < 2 && (data.empty() || data[0] == 0x1f)) ? GzipStatus::Truncated
                                                                               : GzipStatus::NotGzip;
        return result;
    }

    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        result.status = GzipStatus::TooLarge;  // out of memory: the same answer as a stream that is too big
        return result;
    }

    // One byte past the limit tells "exactly at the limit" from "more than the limit".
    const std::size_t capacity =
        maxOutput == std::numeric_limits<std::size_t>::max() ? maxOutput : maxOutput + 1;
    std::vector<std::uint8_t>& out = result.bytes;
    std::size_t produced = 0;
    std::size_t consumed = 0;
    GzipStatus status = GzipStatus::Truncated;

    try {
        out.resize(std::min<std::size_t>(capacity, std::max<std::size_t>(1024, data.size() * 4)));
        while (true) {
            const std::size_t inChunk = std::min(data.size() - consumed, kMaxChunk);
            stream.next_in = const_cast<Bytef*>(data.data() + consumed);
            stream.avail_in = static_cast<uInt>(inChunk);
            if (produced == out.size()) {
                if (out.size() >= capacity) {
                    status = GzipStatus::TooLarge;
                    break;
                }
                out.resize(std::min(capacity, out.size() > capacity / 2 ? capacity : out.size() * 2));
            }
            const std::size_t room = std::min(out.size() - produced, kMaxChunk);
            stream.next_out = out.data() + produced;
            stream.avail_out = static_cast<uInt>(room);
            const int code = inflate(&stream, Z_NO_FLUSH);
            consumed += inChunk - stream.avail_in;
            produced += room - stream.avail_out;
            if (produced > maxOutput) {
                status = GzipStatus::TooLarge;
                break;
            }
            if (code == Z_STREAM_END) {
                if (consumed == data.size()) {
                    status = GzipStatus::Ok;
                    break;
                }
                // Another member may follow; anything else after the trailer is damage.
                if (!HasGzipSignature(data.subspan(consumed))) {
                    status = data.size() - consumed == 1 && data[consumed] == 0x1f ? GzipStatus::Truncated
                                                                                   : GzipStatus::Damaged;
                    break;
                }
                inflateReset(&stream);
                continue;
            }
            if (code == Z_OK) continue;
            if (code == Z_BUF_ERROR) {
                // No progress possible: either the output is full (grow next turn) or the input ran out.
                if (stream.avail_out == 0) continue;
                status = GzipStatus::Truncated;
                break;
            }
            status = code == Z_MEM_ERROR ? GzipStatus::TooLarge : GzipStatus::Damaged;  // Z_DATA_ERROR, ...
            break;
        }
    } catch (const std::bad_alloc&) {
        status = GzipStatus::TooLarge;
    }
    inflateEnd(&stream);

    result.status = status;
    if (status == GzipStatus::Ok) {
        out.resize(produced);
    } else {
        out.clear();
        out.shrink_to_fit();
    }
    return result;
}

}  // namespace engine
