#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "engine/text/DateTime.h"
#include "engine/text/TimeSpan.h"
#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"
#include "services/mirelon/MirelonRecords.h"

namespace Mirelon {

// The game's own client of its event-analytics web API. Each event is wrapped in an envelope and kept as
// JSON text in memory; every 5 seconds the texts are posted over HTTPS in batches of at most 400, and a
// batch that fails goes back to the end of the memory cache for the next round (no limit, no back-off).
// At a pause the unsent texts go to the cache file "fsoc" (written on a worker) and at the next resume they
// come back. Events are refused until the first resume. The session id changes after a pause longer than
// the grace time.
//
// The memory cache holds at most maxCachedEvents texts (oldest dropped, logged), so a dead API cannot grow
// it for ever. Texts that the file holds are never overwritten or stranded: a resume puts them in front of
// what came in meanwhile, and a pause adds the memory cache behind what an earlier pause left there. The
// tasks run on the main thread and keep the client alive until they end, so an owner may drop it at any
// time.
class Api : public std::enable_shared_from_this<Api> {
public:
    struct Settings {
        // "name" or "name:port"; reached over TLS.
        std::string apiHost;
        // A GUID.
        std::string applicationId;
        // Sent as "Authorization"; never logged.
        std::string apiKey;
        std::size_t maxCachedEvents = 10000;
    };

    static constexpr std::size_t maxEvents = 400;
    static constexpr std::int32_t requestTimeoutSeconds = 15;
    static constexpr const char* libVersion = "1.0.0";
    static constexpr const char* fileName = "fsoc";

    static std::shared_ptr<Api> Create(Settings settings);

    bool isInitialized = false;
    std::optional<std::string> userId;
    std::optional<std::string> sessionId;
    // UTC.
    engine::DateTime pauseTime = engine::DateTime::MinValue();
    engine::TimeSpan sessionGraceTime = engine::TimeSpan::FromMinutes(5);
    // Local time.
    engine::DateTime nextUpload = engine::DateTime::MinValue();
    std::int32_t minUploadDelaySeconds = 5;

    // Refused ("Event triggered too soon" in the log) until the first resume; otherwise the add task starts.
    void AddEvent(const std::string& name, EventType type, const std::shared_ptr<EventObject>& data);
    void SetUserId(std::string id) { userId = std::move(id); }
    // Called every frame by the owner: starts an upload when one is due and none runs.
    void Update();
    // Called by the owner on every pause (true) and resume (false) notification.
    void OnApplicationPause(bool paused);
    // The upload task.
    engine::Task<> FlushEvents();

    const std::vector<std::string>& eventCache() const { return eventCache_; }
    bool IsFlushing() const { return flushingEventsSemaphore_.CurrentCount() == 0; }
    // The task of the last started add, pause or flush (completed when none ran), for owners that wait.
    const engine::Task<>& LastTask() const { return lastTask_; }
    // "https://" + host + "/live/applications/" + application id + "/events".
    std::string EventsUrl() const;
    const Settings& settings() const { return settings_; }

private:
    explicit Api(Settings settings);

    static engine::Task<> AddEventTask(std::shared_ptr<Api> self, std::string name, EventType type,
                                       std::shared_ptr<EventObject> data);
    static engine::Task<> FlushTask(std::shared_ptr<Api> self);
    static engine::Task<> PauseTask(std::shared_ptr<Api> self, bool paused);
    static engine::Task<bool> PostChunk(std::shared_ptr<Api> self, std::vector<std::string> chunk);
    static engine::Task<ApiResult> SendRequest(std::shared_ptr<Api> self, std::string body);

    // The envelope's JSON text; the record's ids are this client's (the shared record is left as it is).
    std::string Envelope(const std::string& name, EventType type, const EventObject& data) const;
    // Appends and drops the oldest texts past the cap.
    void Append(std::vector<std::string> texts);
    void Cap();
    // The cache file's texts; none when it is missing or does not read.
    static std::optional<std::vector<std::string>> ReadCacheFile();

    Settings settings_;
    std::vector<std::string> eventCache_;
    engine::AsyncSemaphore eventCacheSemaphore_{1, 1};
    engine::AsyncSemaphore flushingEventsSemaphore_{1, 1};
    engine::Task<> lastTask_ = engine::CompletedTask();
};

}  // namespace Mirelon
