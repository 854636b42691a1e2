#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "engine/net/HttpClient.h"
#include "engine/tasks/Cancellation.h"
#include "engine/ui/Sprite.h"
#include "frame/spine/PersistentSingleton.h"

// Fetches pictures by address and keeps them for the run in memory and for good on disk, under the image
// folder as files named by the address's file name without its extension. Two addresses with the same file
// name share one picture, and a picture once on disk is always served from there.
//
// File names come from outside: only plain names of [A-Za-z0-9._-] are used; any other address is refused
// with a log line and reported as a failure. Every request gets exactly one answer: also when its download
// fails, when another request's download of the same address fails, and when the downloader is reset,
// disabled or destroyed while it waits (then false).
class SpriteDownloader : public PersistentSingleton<SpriteDownloader> {
public:
    using DownloadFinished = std::function<void(bool)>;

    // Answers true once the picture is in memory or on disk (a known one at the end of the frame), false when
    // it could not be had. One download per address runs at a time; later requests for it wait for it.
    // `downloadFinished` may be empty.
    engine::RoutineHandle StartDownloadImage(const std::string& imageURL, DownloadFinished downloadFinished);

    // In memory, or its file is on disk.
    bool IsCachedImageDownloaded(const std::string& fileURL) const;
    // From memory; else made from its file (then kept in memory); nullopt when neither has a readable
    // picture.
    std::optional<engine::Sprite> GetLocalCachedImage(const std::string& fileURL);
    // Writes the picture's file (creating the image folder); nothing for missing data or a refused name. A
    // failed write only costs the disk copy.
    void SaveLocalImage(const std::string& spriteName, const std::vector<std::uint8_t>* imageData);

    // The file name of the address's path without its extension: ".../offer_12.png?v=3" -> "offer_12". The
    // name is not checked here.
    static std::string GetFileNameFromURL(const std::string& url);
    // The image folder, ending in "/".
    static std::string LocalImagePath();
    // Whether a file name may be used on disk: 1 to 255 of [A-Za-z0-9._-], and not "." or "..".
    static bool IsSafeImageName(std::string_view name);

    // Addresses whose download is running.
    bool IsDownloading(const std::string& imageURL) const { return ongoingDownloadsDict.contains(imageURL); }

protected:
    void OnAwake() override {}
    // Stops every download and wait (their requests answer false) and empties both maps.
    void ResetInstance() override;
    void OnSingletonDestroy() override;
    void OnDisable() override;

private:
    // One caller's request; answered once.
    struct PendingRequest {
        DownloadFinished callback;
        bool answered = false;
        void Answer(bool success);
    };
    // One download of one address, shared with the requests that wait for it.
    struct DownloadState {
        bool finished = false;
        bool succeeded = false;
        engine::CancellationTokenSource cancellation;
    };

    engine::Routine StartDownloadImageInternal(std::string imageURL, std::shared_ptr<PendingRequest> request);
    engine::Routine DownloadImage(std::string imageURL, std::shared_ptr<DownloadState> state,
                                  std::shared_ptr<PendingRequest> request);
    // The full file path of a name, or nullopt (and a log line) when the name is refused.
    static std::optional<std::string> ImageFilePath(std::string_view name);
    // Stops every download and wait and answers their requests with false.
    void AbandonAll(bool forgetPictures);

    engine::OrderedMap<std::string, std::shared_ptr<DownloadState>> ongoingDownloadsDict;
    std::unordered_map<std::string, engine::Sprite> cachedDownloadedSprites;
    std::vector<std::shared_ptr<PendingRequest>> pendingRequests_;
    engine::HttpClient http_;
};
