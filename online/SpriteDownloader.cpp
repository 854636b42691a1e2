/*
 * Turns a picture's address into a sprite backed by a file, trying memory, then disk, then the
 * network. StartDownloadImage records the caller's request and starts a routine that serves a
 * known picture, waits for a running download of the same address, or begins one; DownloadImage
 * checks the reply, stores it and answers. The request is shared between the routine and
 * pendingRequests_, so AbandonAll can still answer it once the routines are stopped. Running
 * downloads are keyed by the full address, while memory and disk are keyed by the bare file name.
 */
#include "online/SpriteDownloader.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/SafePath.h"
#include "frame/save/LocalFilePathAssistant.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;  // the longest file name the file systems take

struct ImageSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Each byte is widened before its shift, because a byte promoted to int and shifted by 24 could
// run into the sign bit. The bytes 00 00 01 00 give 256.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

std::uint32_t BigEndian16(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 8) | p[1];
}

// Reads only the fixed start of a PNG: 8 signature bytes, a 4-byte chunk length, the chunk type at
// 12, the width at 16 and the height at 20, hence the minimum of 24 bytes. The size test comes
// first because std::equal does not check the end of `bytes`.
std::optional<ImageSize> PngSize(const std::vector<std::uint8_t>& bytes) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
        return std::nullopt;
    if (bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R') return std::nullopt;
    return ImageSize{BigEndian32(&bytes[16]), BigEndian32(&bytes[20])};
}

// Walks the segments up to the first frame header, which holds the size.
std::optional<ImageSize> JpegSize(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return std::nullopt;
    std::size_t pos = 2;
    // At the top of each round pos stands on the 0xFF that opens a marker; anything else there
    // means the segment chain is broken.
    while (pos + 1 < bytes.size()) {
        if (bytes[pos] != 0xFF) return std::nullopt;
        const std::uint8_t marker = bytes[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        pos += 2;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length of their own
        // D9 ends the picture and DA starts the scan data, so no frame header came in time to give
        // a size. The last test guards the two length bytes read next.
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > bytes.size()) return std::nullopt;
        const std::uint32_t length = BigEndian16(&bytes[pos]);
        // The length counts its own two bytes, so less than 2 is malformed, and 0 would leave pos
        // where it is.
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie within the range of the frame headers but mark other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (length < 7 || pos + 7 > bytes.size()) return std::nullopt;
            // From pos the header holds the length (2 bytes), the sample precision (1), the height
            // (2) and the width (2). The height comes first, so the two reads are swapped here.
            return ImageSize{BigEndian16(&bytes[pos + 5]), BigEndian16(&bytes[pos + 3])};
        }
        // A length of 16 moves pos by 16 from the length field to the next marker. A length that
        // runs past the data ends the loop.
        pos += length;
    }
    return std::nullopt;
}

// A sprite of the whole picture, pivot in the centre. The id is the picture's file, which the renderer loads.
// Only PNG and JPEG pictures are taken; anything else is not a picture.
std::optional<engine::Sprite> MakeSprite(const std::string& filePath,
                                         const std::vector<std::uint8_t>& bytes) {
    std::optional<ImageSize> size = PngSize(bytes);
    if (!size) size = JpegSize(bytes);
    if (!size || size->width == 0 || size->height == 0) return std::nullopt;
    engine::Sprite sprite;
    sprite.id = filePath;
    sprite.width = static_cast<float>(size->width);
    sprite.height = static_cast<float>(size->height);
    sprite.pivot = {0.5f, 0.5f};
    return sprite;
}

}  // namespace

// The flag is set and the callback moved out before the call, so a callback that leads back here
// cannot run twice. Later answers are ignored, which lets AbandonAll go through its list without
// sorting out the finished ones.
void SpriteDownloader::PendingRequest::Answer(bool success) {
    if (answered) return;
    answered = true;
    DownloadFinished finished = std::move(callback);
    if (finished) finished(success);
}

engine::RoutineHandle SpriteDownloader::StartDownloadImage(const std::string& imageURL,
                                                           DownloadFinished downloadFinished) {
    auto request = std::make_shared<PendingRequest>();
    request->callback = std::move(downloadFinished);
    // Answered requests are dropped here and not when they are answered, so the list holds the
    // waiting ones plus those answered since the last start.
    std::erase_if(pendingRequests_, [](const auto& pending) { return pending->answered; });
    pendingRequests_.push_back(request);
    const engine::RoutineHandle handle = StartRoutine(StartDownloadImageInternal(imageURL, request));
    // An inactive downloader runs nothing, so nothing would ever answer.
    if (!handle) request->Answer(false);
    return handle;
}

// The parameters are taken by value because the routine is suspended and resumed after the
// caller's own string may be gone.
engine::Routine SpriteDownloader::StartDownloadImageInternal(std::string imageURL,
                                                             std::shared_ptr<PendingRequest> request) {
    if (!ImageFilePath(GetFileNameFromURL(imageURL))) {
        request->Answer(false);
        co_return;
    }
    // This lookup also loads a picture found on disk into memory. Waiting for the end of the frame
    // keeps the callback from running inside the caller's StartDownloadImage call.
    if (GetLocalCachedImage(imageURL)) {
        co_await engine::EndOfFrame{};
        request->Answer(true);
        co_return;
    }

    const auto running = ongoingDownloadsDict.find(imageURL);
    if (running != ongoingDownloadsDict.end()) {
        // The waiter takes its own share, because the downloading routine erases the map entry
        // when it is done and `succeeded` may be read after that.
        const std::shared_ptr<DownloadState> state = running->second;
        // A plain pointer in the condition: the frame's `state` keeps it alive, and GCC 12 mishandles
        // temporaries with non-trivial members inside co_await.
        const DownloadState* watched = state.get();
        co_await engine::WaitUntil{[watched] { return watched->finished; }};
        // A failed download answers its waiters too, rather than each of them trying again.
        if (!state->succeeded) {
            request->Answer(false);
            co_return;
        }
        // The second pass normally finds the picture in memory and answers from the cached branch
        // above.
        co_await StartDownloadImageInternal(std::move(imageURL), std::move(request));
        co_return;
    }

    auto state = std::make_shared<DownloadState>();
    // Entered before the first wait, so that a later request for this address finds it and waits
    // instead of sending its own.
    ongoingDownloadsDict.insert_or_assign(imageURL, state);
    co_await DownloadImage(imageURL, state, request);
    ongoingDownloadsDict.erase(imageURL);
}

engine::Routine SpriteDownloader::DownloadImage(std::string imageURL, std::shared_ptr<DownloadState> state,
                                                std::shared_ptr<PendingRequest> request) {
    engine::HttpRequest get;
    get.method = "GET";
    get.url = imageURL;
    engine::Task<engine::HttpResponse> exchange = http_.Send(std::move(get), state->cancellation.Token());
    co_await exchange;

    bool success = false;
    // A task that was cancelled or failed has no result to read, so this is asked before Result().
    if (exchange.IsCompletedSuccessfully()) {
        const engine::HttpResponse& response = exchange.Result();
        if (response.error == engine::HttpErrorKind::None) {
            const std::string name = GetFileNameFromURL(imageURL);
            const std::vector<std::uint8_t> bytes(response.body.begin(), response.body.end());
            // The caller has already passed this name through ImageFilePath, so the id equals the
            // path GetLocalCachedImage would give the same picture. A reply that is not a picture
            // is neither cached nor saved.
            if (auto sprite = MakeSprite(LocalImagePath() + name, bytes)) {
                cachedDownloadedSprites.insert_or_assign(name, *sprite);
                SaveLocalImage(name, &bytes);
                success = true;
            } else {
                engine::Log::Warning("SpriteDownloader: the reply for image " + name +
                                     " is not a PNG or JPEG picture");
            }
        }
    }
    // The order matters: waiters wake on `finished` and then read `succeeded`.
    state->succeeded = success;
    state->finished = true;
    request->Answer(success);
}

// Only the file's presence is tested, not its content, so GetLocalCachedImage may still return
// nothing for the same address.
bool SpriteDownloader::IsCachedImageDownloaded(const std::string& fileURL) const {
    const std::string name = GetFileNameFromURL(fileURL);
    const std::optional<std::string> path = ImageFilePath(name);
    if (!path) return false;
    return cachedDownloadedSprites.contains(name) || engine::Files::Exists(*path);
}

std::optional<engine::Sprite> SpriteDownloader::GetLocalCachedImage(const std::string& fileURL) {
    const std::string name = GetFileNameFromURL(fileURL);
    const std::optional<std::string> path = ImageFilePath(name);
    if (!path) return std::nullopt;
    if (const auto cached = cachedDownloadedSprites.find(name); cached != cachedDownloadedSprites.end())
        return cached->second;
    if (!engine::Files::Exists(*path)) return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(*path);
    if (!bytes) return std::nullopt;
    std::optional<engine::Sprite> sprite = MakeSprite(*path, *bytes);
    // A file that does not parse is not remembered, so the next call reads it again.
    if (sprite) cachedDownloadedSprites.insert_or_assign(name, *sprite);
    return sprite;
}

void SpriteDownloader::SaveLocalImage(const std::string& spriteName,
                                      const std::vector<std::uint8_t>* imageData) {
    const std::optional<std::string> path = ImageFilePath(spriteName);
    if (!path || imageData == nullptr) return;
    // Without its folder no picture would ever reach the disk.
    if (!engine::Files::CreateDirectories(LocalImagePath())) return;
    engine::Files::WriteAllBytesAtomic(*path, *imageData);
}

// The query goes first, since a slash or dot inside it would mislead the later searches, and the
// folders go before the extension, so a dot in a folder name does not count.
// "a/b.c/pic.v2.png?x=1" becomes "pic.v2.png", then "pic.v2". An address ending in "/" gives an
// empty name, which IsSafeImageName refuses.
std::string SpriteDownloader::GetFileNameFromURL(const std::string& url) {
    std::string_view path = url;
    path = path.substr(0, path.find_first_of("?#"));
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    const std::size_t dot = path.find_last_of('.');
    if (dot != std::string_view::npos) path = path.substr(0, dot);
    return std::string(path);
}

std::string SpriteDownloader::LocalImagePath() {
    return LocalFilePathAssistant::GetFilePath(LocalFilePathAssistant::FilePath::ContentFolder) +
           "/imageCache/";
}

bool SpriteDownloader::IsSafeImageName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == "..") return false;
    for (char c : name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '.' || c == '_' || c == '-';
        if (!plain) return false;
    }
    return engine::SafePath::IsValid(name);
}

std::optional<std::string> SpriteDownloader::ImageFilePath(std::string_view name) {
    if (!IsSafeImageName(name)) {
        engine::Log::Warning("SpriteDownloader: refused an image whose file name is not a plain name");
        return std::nullopt;
    }
    return LocalImagePath() + std::string(name);
}

void SpriteDownloader::AbandonAll(bool forgetPictures) {
    // The cancellation sources are reached through the map, so this must come before the map is
    // cleared.
    for (const auto& [url, state] : ongoingDownloadsDict) state->cancellation.Cancel();
    StopAllRoutines();
    ongoingDownloadsDict.clear();
    if (forgetPictures) cachedDownloadedSprites.clear();
    // Answered last, so a caller that asks again from its callback finds a clean downloader.
    std::vector<std::shared_ptr<PendingRequest>> pending;
    // Swapped out because a callback may call StartDownloadImage, which changes pendingRequests_
    // and would upset a loop over it. Requests made that way land in the fresh list and are not
    // answered here.
    pending.swap(pendingRequests_);
    for (const auto& request : pending) request->Answer(false);
}

void SpriteDownloader::ResetInstance() {
    AbandonAll(true);
}

void SpriteDownloader::OnSingletonDestroy() {
    AbandonAll(true);
}

// Disabling stops the routines, so their requests are answered here; the pictures stay.
void SpriteDownloader::OnDisable() {
    AbandonAll(false);
}
