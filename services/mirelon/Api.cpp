/*
 * Takes events from the game to the web API and keeps the unsent ones across pauses. AddEvent
 * turns a record into text in the memory cache, Update starts a flush that posts the cache in
 * chunks, and OnApplicationPause moves texts between the cache and the file. The public calls
 * start coroutines that share the cache through one semaphore, held just for short cache work and
 * file steps. A second semaphore is held for a whole flush, so two flushes cannot overlap and
 * adding goes on while a post is under way.
 */
#include "services/mirelon/Api.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/crypto/Guid.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "frame/save/LocalFilePathAssistant.h"
#include "online/TimeExtensions.h"

namespace Mirelon {
namespace {

using Folder = LocalFilePathAssistant::FilePath;

// The cache file is one per installation, whichever client writes it: a read waits for the write before it.
engine::Task<>& PendingSave() {
    // Starts out completed, so the first pause or resume has nothing to wait for. PauseTask
    // replaces it at each save.
    static engine::Task<> pending = engine::CompletedTask();
    return pending;
}

}  // namespace

// The constructor is private, which rules out make_shared. The client must live in a shared_ptr,
// because each task is started with shared_from_this().
std::shared_ptr<Api> Api::Create(Settings settings) {
    return std::shared_ptr<Api>(new Api(std::move(settings)));
}

Api::Api(Settings settings) : settings_(std::move(settings)) {}

std::string Api::EventsUrl() const {
    return "https://" + settings_.apiHost + "/live/applications/" + settings_.applicationId + "/events";
}

void Api::AddEvent(const std::string& name, EventType type, const std::shared_ptr<EventObject>& data) {
    if (!isInitialized) {
        engine::Log::Error("Event triggered too soon");
        return;
    }
    lastTask_ = AddEventTask(shared_from_this(), name, type, data);
}

void Api::Update() {
    // nextUpload is set when a flush ends, so the delay counts from there: a flush that ends at
    // 12:00:07 allows the next at 12:00:12. It starts at the minimum value, so the first update
    // after the first resume uploads at once.
    if (!isInitialized || IsFlushing() || engine::DateTime::Now() < nextUpload) return;
    lastTask_ = FlushEvents();
}

void Api::OnApplicationPause(bool paused) {
    lastTask_ = PauseTask(shared_from_this(), paused);
}

engine::Task<> Api::FlushEvents() {
    return FlushTask(shared_from_this());
}

// Runs when the text is cached, not when it is sent, so the timestamp, user id and session id are
// those of that moment. A later login or session change does not alter texts already waiting.
std::string Api::Envelope(const std::string& name, EventType type, const EventObject& data) const {
    EventContainer envelope;
    envelope.app_version = engine::Device::AppVersion();
    envelope.event_id = engine::Guid::NewGuid().ToString();
    envelope.event_name = name;
    envelope.event_timestamp = TimeExtensions::ToTimestamp(engine::DateTime::UtcNow());
    envelope.event_type = EventTypeName(type);
    envelope.event_version = libVersion;
    data.WriteJson(envelope.event_data);
    // Set after the record has written its fields, so these values win over a record's own. An id
    // that is not known yet is written as null.
    envelope.event_data["user_id"] = userId ? nlohmann::ordered_json(*userId) : nullptr;
    envelope.event_data["session_id"] = sessionId ? nlohmann::ordered_json(*sessionId) : nullptr;
    // With the replace handler, invalid UTF-8 in a name or field becomes a replacement character.
    // The default handler would throw and the event would be lost.
    return envelope.ToJson().dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Api::Append(std::vector<std::string> texts) {
    eventCache_.insert(eventCache_.end(), std::make_move_iterator(texts.begin()),
                       std::make_move_iterator(texts.end()));
    Cap();
}

void Api::Cap() {
    // At least one text is kept even if the setting is 0. With a limit of 10000 and 10003 texts,
    // the excess is 3 and the three at the front, the oldest, go.
    const std::size_t limit = std::max<std::size_t>(settings_.maxCachedEvents, 1);
    if (eventCache_.size() <= limit) return;
    const std::size_t excess = eventCache_.size() - limit;
    eventCache_.erase(eventCache_.begin(), eventCache_.begin() + static_cast<std::ptrdiff_t>(excess));
    engine::Log::Warning("Analytics: the event cache is full; dropped the oldest " + std::to_string(excess) +
                         " events");
}

std::optional<std::vector<std::string>> Api::ReadCacheFile() {
    const std::optional<std::string> text = LocalFilePathAssistant::LoadFile(fileName, Folder::CacheFolder);
    if (!text) return std::nullopt;
    std::optional<EventFileBackup> backup = EventFileBackup::FromJson(*text);
    if (!backup) {
        engine::Log::Warning("Analytics: the event cache file does not read; it is ignored");
        return std::nullopt;
    }
    return std::move(backup->e);
}

// The name and the shared pointers are taken by value because the coroutine can wait for the
// semaphore after AddEvent's caller has gone on; references could dangle by then.
engine::Task<> Api::AddEventTask(std::shared_ptr<Api> self, std::string name, EventType type,
                                 std::shared_ptr<EventObject> data) {
    engine::Task<> locked = self->eventCacheSemaphore_.WaitAsync();
    co_await locked;
    engine::SemaphoreSlot slot(self->eventCacheSemaphore_);
    // An event without data still gets an envelope, with what a plain record writes.
    const EventObject plain;
    self->Append({self->Envelope(name, type, data ? *data : plain)});
}

engine::Task<> Api::FlushTask(std::shared_ptr<Api> self) {
    engine::Task<> flushing = self->flushingEventsSemaphore_.WaitAsync();
    co_await flushing;
    engine::SemaphoreSlot flushSlot(self->flushingEventsSemaphore_);
    if (!self->eventCache_.empty()) {
        std::vector<std::vector<std::string>> chunks;
        {
            engine::Task<> locked = self->eventCacheSemaphore_.WaitAsync();
            co_await locked;
            engine::SemaphoreSlot slot(self->eventCacheSemaphore_);
            // Once moved out, these texts belong to this flush alone: a pause during the posts
            // does not also write them to the file, and new events collect in the emptied cache.
            // With 1000 texts the loop makes chunks of 400, 400 and 200.
            std::vector<std::string> all = std::exchange(self->eventCache_, {});
            for (std::size_t start = 0; start < all.size(); start += maxEvents) {
                const std::size_t end = std::min(all.size(), start + maxEvents);
                chunks.emplace_back(std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(start)),
                                    std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
            }
        }
        for (std::vector<std::string>& chunk : chunks) {
            // The outcome is kept in a flag because co_await is not allowed inside a catch
            // handler, and putting the chunk back has to wait for the semaphore. An exception thus
            // counts as a failed post and the next chunks are still tried.
            bool posted = false;
            try {
                // The chunk is passed as a copy, so the texts are still here to put back if the
                // post fails.
                engine::Task<bool> post = PostChunk(self, chunk);
                posted = co_await post;
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("Analytics: posting events failed: ") + e.what());
            }
            if (posted) continue;
            // Behind whatever came in meanwhile, for the next round.
            engine::Task<> locked = self->eventCacheSemaphore_.WaitAsync();
            co_await locked;
            engine::SemaphoreSlot slot(self->eventCacheSemaphore_);
            self->Append(std::move(chunk));
        }
    }
    // Set after failures and empty rounds too, so a failing API is tried again after the delay and
    // not on the next frame.
    self->nextUpload = engine::DateTime::Now().AddSeconds(self->minUploadDelaySeconds);
}

engine::Task<bool> Api::PostChunk(std::shared_ptr<Api> self, std::vector<std::string> chunk) {
    if (chunk.empty()) co_return true;
    // The texts are JSON already, so they are joined as they are and not quoted again: texts A and
    // B give {"events":[A,B]}.
    std::string body = "{\"events\":[";
    for (std::size_t i = 0; i < chunk.size(); ++i) {
        if (i > 0) body += ',';
        body += chunk[i];
    }
    body += "]}";
    engine::Task<ApiResult> sent = SendRequest(self, std::move(body));
    const ApiResult result = co_await sent;
    co_return !result.endpointError.has_value();
}

engine::Task<ApiResult> Api::SendRequest(std::shared_ptr<Api> self, std::string body) {
    engine::HttpRequest request;
    request.method = "POST";
    request.url = self->EventsUrl();
    request.headers = {{"Content-Type", "application/json"},
                       {"Accept", "application/json"},
                       {"Version", engine::Device::AppVersion()},
                       {"Authorization", self->settings_.apiKey}};
    request.body = std::move(body);
    request.timeoutSeconds = requestTimeoutSeconds;
    engine::Log::Info("[Online] Setting app id: " + self->settings_.applicationId);
    const engine::HttpClient client;
    engine::Task<engine::HttpResponse> exchange = client.Send(std::move(request));
    const engine::HttpResponse response = co_await exchange;

    ApiResult result;
    // Any other status, even another 2xx, counts as a failure, and the batch goes back to the
    // cache.
    if (response.status == 200) {
        // The API took the batch; an answer we cannot read does not make it fail (a retry would send the
        // events twice).
        result.postEventsResult = PostEventsResult::FromJson(response.body);
        if (!result.postEventsResult)
            engine::Log::Warning("[Online] PostEventsResult: the answer to a delivered batch does not read");
    } else {
        engine::Log::Error("[Online] PostEventsResult request failed with response code " +
                           std::to_string(response.status) +
                           (response.errorText.empty() ? std::string() : " (" + response.errorText + ")"));
        result.endpointError = EndpointError{};
    }
    co_return result;
}

engine::Task<> Api::PauseTask(std::shared_ptr<Api> self, bool paused) {
    // Done before the first wait, so events that follow the first resume are not refused while the
    // file is still being read.
    if (!paused && !self->isInitialized) self->isInitialized = true;
    const engine::DateTime now = engine::DateTime::UtcNow();
    if (paused) {
        self->pauseTime = now;
    } else if (now - self->pauseTime > self->sessionGraceTime) {
        self->sessionId = engine::Guid::NewGuid().ToString();
    }

    engine::Task<> locked = self->eventCacheSemaphore_.WaitAsync();
    co_await locked;
    engine::SemaphoreSlot slot(self->eventCacheSemaphore_);
    // A save still on its worker finishes first, so the file is neither read half-written nor lost.
    auto saving = engine::WhenCompleted(PendingSave());
    // Waited for while the cache semaphore is held, so adds stay queued and cannot slip between
    // reading the file and changing the cache.
    co_await saving;

    std::optional<std::vector<std::string>> stored = ReadCacheFile();
    if (!paused) {
        // Logged but harmless to the texts: they stay behind the stored ones.
        if (!self->eventCache_.empty()) engine::Log::Error("No way!");
        if (stored) {
            // The stored events are the older ones.
            stored->insert(stored->end(), std::make_move_iterator(self->eventCache_.begin()),
                           std::make_move_iterator(self->eventCache_.end()));
            self->eventCache_.clear();
            self->Append(std::move(*stored));
            // The texts now live in memory; if the file stayed, the next pause would merge them in
            // again and they would be sent twice.
            LocalFilePathAssistant::DeleteFile(fileName, Folder::CacheFolder);
        }
        co_return;
    }
    // With nothing new to write, a file left by an earlier pause stays as it is.
    if (self->eventCache_.empty()) co_return;
    EventFileBackup backup;
    if (stored) backup.e = std::move(*stored);
    backup.e.insert(backup.e.end(), std::make_move_iterator(self->eventCache_.begin()),
                    std::make_move_iterator(self->eventCache_.end()));
    self->eventCache_.clear();
    engine::TaskCompletionSource<> saved;
    // Published before the save starts, so whichever client pauses or resumes next waits for this
    // write. The callback holds its own copy of the completion source, which outlives this
    // coroutine.
    PendingSave() = saved.GetTask();
    LocalFilePathAssistant::SaveFile(fileName, backup.ToJson(), Folder::CacheFolder, std::nullopt,
                                     [saved] { saved.TrySetResult(); });
}

}  // namespace Mirelon
