/*
 * Streams a bundle from libcurl into a partial file beside its target, hashing each chunk on the
 * way, and gives the file its real name once the transfer, flush, size and digest checks have
 * passed. A Sink on Download's stack carries the file, running hash and failure flags between
 * Download and the write callback, so the finished file needs no second read. The other two
 * functions recheck a file already on disk: one reads it in blocks, the other loads it whole.
 * Downloads of one target share its partial file, so they must not overlap.
 */
#include "engine/assets/BundleDownloader.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/crypto/Sha256.h"
#include "engine/net/CurlTransfer.h"
#include "engine/platform/Files.h"

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// State of one transfer, reached through libcurl's user pointer, so it must outlive Perform. The
// file is borrowed: Download's unique_ptr owns it.
struct Sink {
    std::FILE* file = nullptr;
    Sha256 hash;
    std::int64_t written = 0;
    std::int64_t limit = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    std::atomic<std::int64_t>* downloaded = nullptr;
};

// Returning anything but the full byte count makes libcurl stop with a write error, and the two
// flags tell Download which cause it was. The limit is tested before writing: with a limit of 1000
// and 900 written, a chunk of 100 is taken and one of 101 is refused whole.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    if (sink->written + static_cast<std::int64_t>(bytes) > sink->limit) {
        sink->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    if (bytes > 0 && std::fwrite(data, 1, bytes, sink->file) != bytes) {
        sink->writeFailed = true;
        return 0;
    }
    sink->hash.Update(std::string_view(data, bytes));
    sink->written += static_cast<std::int64_t>(bytes);
    sink->downloaded->store(sink->written);
    return bytes;
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

BundleDownloadResult Failure(HttpErrorKind kind, std::string text) {
    BundleDownloadResult result;
    result.error = kind;
    result.errorText = std::move(text);
    return result;
}

}  // namespace

// Staying in the target's folder keeps the final rename within one directory: "bundles/a.json"
// gives "bundles/~a.json.part".
std::string BundleDownloader::PartialPath(const std::string& targetPath) {
    const std::filesystem::path target(targetPath);
    return (target.parent_path() / ("~" + target.filename().string() + ".part")).string();
}

BundleDownloadResult BundleDownloader::Download(const BundleDownloadRequest& request,
                                                std::atomic<std::int64_t>& downloaded,
                                                const CancellationToken& cancellation) {
    // A caller may pass the same counter for a retry, so it starts from zero again.
    downloaded.store(0);
    const std::string partial = PartialPath(request.targetPath);
    const std::string name = FileName(request.targetPath);
    // Mode "wb" empties a partial file left by an interrupted run; a download starts over and does
    // not resume.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
    if (!file) return Failure(HttpErrorKind::None, "cannot write " + partial);

    Sink sink;
    sink.file = file.get();
    sink.limit = request.expectedSize;
    sink.downloaded = &downloaded;

    // No request headers of our own, as for every static download.
    CurlTransfer transfer;
    const std::string caFile = request.caFile.empty() ? HttpClient::CaFile() : request.caFile;
    if (!transfer.Prepare(request.url, caFile, {}, cancellation)) {
        file.reset();
        Files::Delete(partial);
        return Failure(HttpErrorKind::Connection, "libcurl could not start a transfer");
    }
    CURL* h = transfer.Handle();
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    // A failure status ends the transfer before its error page is taken for bundle bytes.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    if (request.timeoutSeconds > 0) {
        // Large bundles take as long as they take; what ends a transfer is a connection that stalls.
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.timeoutSeconds));
        // With a timeout of 30, a transfer that stays below 1 byte per second for 30 seconds ends
        // as CURLE_OPERATION_TIMEDOUT, while a slow but moving one goes on.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.timeoutSeconds));
    }

    const CURLcode code = transfer.Perform();
    const long status = transfer.ResponseCode();
    // The data has to reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    const bool flushed = std::fflush(file.get()) == 0 && ::fsync(fileno(file.get())) == 0;
    // release() gives up ownership, so the deleter cannot close the file a second time; closing by
    // hand also exposes a late write error.
    const bool closed = std::fclose(file.release()) == 0;

    auto fail = [&](HttpErrorKind kind, std::string text) {
        Files::Delete(partial);
        // Whatever was cached under this name does not match the catalogue either.
        Files::Delete(request.targetPath);
        return Failure(kind, std::move(text));
    };
    // Both sink flags come before the curl code, because either one surfaces as a generic write
    // error that would otherwise be reported as a connection failure.
    if (sink.tooLarge)
        return fail(HttpErrorKind::None, "bundle " + name + " is larger than the catalogue says");
    if (sink.writeFailed) return fail(HttpErrorKind::None, "cannot write " + partial);
    if (code == CURLE_OPERATION_TIMEDOUT) return fail(HttpErrorKind::Timeout, "Request timeout");
    if (code == CURLE_ABORTED_BY_CALLBACK) return fail(HttpErrorKind::Connection, "Request cancelled");
    if (code == CURLE_HTTP_RETURNED_ERROR)
        return fail(HttpErrorKind::FailureStatus,
                    "bundle " + name + ": HTTP status " + std::to_string(status));
    if (code != CURLE_OK) return fail(HttpErrorKind::Connection, transfer.ErrorText(code));
    // CURLOPT_FAILONERROR only catches statuses from 400 up; a 204 or a redirect that is not
    // followed arrives with CURLE_OK and is turned away here.
    if (status != 200)
        return fail(HttpErrorKind::FailureStatus,
                    "bundle " + name + ": HTTP status " + std::to_string(status));
    if (!flushed || !closed) return fail(HttpErrorKind::None, "cannot write " + partial);
    // OnBody has already refused anything too long, so this catches a short body, such as 900
    // bytes of an expected 1000.
    if (sink.written != request.expectedSize)
        return fail(HttpErrorKind::None, "bundle " + name + " has " + std::to_string(sink.written) +
                                             " bytes, the catalogue says " +
                                             std::to_string(request.expectedSize));
    if (Sha256::ToHex(sink.hash.Finish()) != request.expectedSha256)
        return fail(HttpErrorKind::None, "bundle " + name + " does not match its SHA-256 in the catalogue");

    std::error_code renameError;
    // On POSIX the rename replaces an existing target in one step, so a reader opens either the
    // old file or the complete new one.
    std::filesystem::rename(partial, request.targetPath, renameError);
    if (renameError) return fail(HttpErrorKind::None, "cannot store " + name + ": " + renameError.message());
    BundleDownloadResult result;
    result.ok = true;
    return result;
}

// The size is compared first, which spares hashing a file that cannot match. A file that exists
// but cannot be opened counts as Missing and is left in place.
CachedBundleState BundleDownloader::VerifyCached(const std::string& path, std::int64_t expectedSize,
                                                 const std::string& expectedSha256) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return CachedBundleState::Missing;
    const auto size = std::filesystem::file_size(path, error);
    if (error || static_cast<std::int64_t>(size) != expectedSize) {
        Files::Delete(path);
        return CachedBundleState::Invalid;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return CachedBundleState::Missing;
    Sha256 hash;
    // A fixed buffer keeps memory use independent of bundle size. A 150 KiB file is read as 64, 64
    // and 22 KiB, and the short last read ends the loop.
    std::vector<char> buffer(64 * 1024);
    std::int64_t total = 0;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0) {
            hash.Update(std::string_view(buffer.data(), n));
            total += static_cast<std::int64_t>(n);
        }
        // fread comes up short only at the end of the file or on an error; ferror below tells the
        // two apart.
        if (n < buffer.size()) break;
    }
    const bool readError = std::ferror(file.get()) != 0;
    file.reset();
    // Counting the bytes again covers a file that changed between the size query and the read.
    if (readError || total != expectedSize || Sha256::ToHex(hash.Finish()) != expectedSha256) {
        Files::Delete(path);
        return CachedBundleState::Invalid;
    }
    return CachedBundleState::Valid;
}

// Hashes the same bytes it returns, so a change to the file after an earlier VerifyCached cannot
// slip through. The whole bundle is held in memory, briefly twice while it is copied into the
// string.
std::optional<std::string> BundleDownloader::ReadVerified(const std::string& path, std::int64_t expectedSize,
                                                          const std::string& expectedSha256,
                                                          std::string& error) {
    const std::string name = FileName(path);
    std::optional<std::vector<std::uint8_t>> bytes = Files::ReadAllBytes(path);
    if (!bytes) {
        error = "bundle " + name + " is not in the cache";
        return std::nullopt;
    }
    if (static_cast<std::int64_t>(bytes->size()) != expectedSize ||
        Sha256::ToHex(Sha256::Hash(*bytes)) != expectedSha256) {
        Files::Delete(path);
        error = "cached bundle " + name + " does not match the catalogue and was removed";
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
