#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/tasks/Cancellation.h"

namespace engine {

struct BundleDownloadRequest {
    std::string url;
    std::string caFile;      // empty: HttpClient's process-wide CA file, then the system store
    std::string targetPath;  // where the verified bundle ends up
    std::int64_t expectedSize = 0;
    std::string expectedSha256;  // lower-case hex
    int timeoutSeconds = 30;     // to connect, and the longest a transfer may stall
};

struct BundleDownloadResult {
    bool ok = false;
    HttpErrorKind error = HttpErrorKind::None;  // None also for a failed verification or a file error
    std::string errorText;
};

enum class CachedBundleState { Valid, Missing, Invalid };

// Fetches one content bundle straight to disk, hashing as it goes, and accepts it only when its size and
// SHA-256 match the catalogue. Bundles can be far larger than a reply we would hold in memory, and the
// download screen wants byte progress, which is why this streams instead of using HttpClient::Perform;
// the transport rules are the same (CurlTransfer): TLS verification always on, no redirects, no request
// headers.
// Blocking; call it on a worker.
class BundleDownloader {
public:
    // The bytes go to PartialPath(targetPath) first and are renamed over the target only once verified; on
    // any failure neither the partial file nor a stale target is left behind. `downloaded` counts the bytes
    // received so far (read from any thread). A body larger than expected is cut off at once.
    static BundleDownloadResult Download(const BundleDownloadRequest& request,
                                         std::atomic<std::int64_t>& downloaded,
                                         const CancellationToken& cancellation = {});

    // "~" cannot start a catalogue file name, so a partial file never collides with a bundle.
    static std::string PartialPath(const std::string& targetPath);

    // Checks a cached file against its catalogue entry; an Invalid file has been deleted.
    static CachedBundleState VerifyCached(const std::string& path, std::int64_t expectedSize,
                                          const std::string& expectedSha256);

    // The file's bytes when they match the size and hash; otherwise nullopt, the file is deleted when it
    // exists, and `error` says why.
    static std::optional<std::string> ReadVerified(const std::string& path, std::int64_t expectedSize,
                                                   const std::string& expectedSha256, std::string& error);
};

}  // namespace engine
