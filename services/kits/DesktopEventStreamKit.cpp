/*
 * Builds identify, track and screen messages, logs each call and queues the message for batched
 * upload. Message stamps the common fields, the public method adds its own, and Send decides by
 * the opt-out flag and the presence of a client whether it is queued. Initialize creates that
 * client; calls made earlier are logged but not replayed. The anonymous id is copied when a
 * message is built, so it should be set before the first call.
 */
#include "services/kits/DesktopEventStreamKit.h"

#include <algorithm>
#include <utility>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Guid.h"
#include "engine/text/DateTime.h"
#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kKit = "event-stream";

const char* LogLevelName(IEventStreamKit::LogLevel level) {
    switch (level) {
        case IEventStreamKit::LogLevel::Verbose:
            return "verbose";
        case IEventStreamKit::LogLevel::Debug:
            return "debug";
        case IEventStreamKit::LogLevel::Info:
            return "info";
        case IEventStreamKit::LogLevel::Warning:
            return "warning";
        case IEventStreamKit::LogLevel::Error:
            return "error";
        case IEventStreamKit::LogLevel::None:
            return "none";
    }
    return "unknown";
}

// The integration names only: the entries hold the player's push ids.
nlohmann::ordered_json IntegrationNames(const IEventStreamKit::Options& options) {
    nlohmann::ordered_json names = nlohmann::ordered_json::array();
    // An integrations object {"A": {"id": "x"}} gives ["A"], and an empty one gives [].
    for (const auto& [name, value] : options.integrations.items()) names.push_back(name);
    return names;
}

}  // namespace

DesktopEventStreamKit::DesktopEventStreamKit() : DesktopEventStreamKit(Limits{}) {}

DesktopEventStreamKit::DesktopEventStreamKit(Limits limits) : limits_(limits) {}

void DesktopEventStreamKit::SetOptOut(bool optOut) {
    // Later calls are stopped in Send by the flag, while Clear removes those already queued.
    // Opting in again does not bring them back. Before Initialize there is no queue to clear.
    optedOut_ = optOut;
    if (optOut && upload_) upload_->Clear();
    KitEventLog::Record(kKit, "SetOptOut", {{"optOut", optOut}});
}

void DesktopEventStreamKit::PutAnonymousId(const std::string& anonymousId) {
    KitEventLog::Conceal(anonymousId);
    anonymousId_ = anonymousId;
    // Only whether an id was given is logged, not the id.
    KitEventLog::Record(kKit, "PutAnonymousId", {{"anonymousIdSet", !anonymousId.empty()}});
}

void DesktopEventStreamKit::PutDeviceToken(const std::string& token) {
    KitEventLog::Conceal(token);
    deviceToken_ = token;
    KitEventLog::Record(kKit, "PutDeviceToken", {{"deviceTokenSet", !token.empty()}});
}

engine::Task<> DesktopEventStreamKit::Initialize(const std::string& writeKey,
                                                 const Configuration& configuration) {
    KitEventLog::Record(kKit, "Initialize",
                        {{"writeKeySet", !writeKey.empty()},
                         {"dataPlaneUrl", configuration.dataPlaneUrl},
                         {"controlPlaneUrl", configuration.controlPlaneUrl},
                         {"sleepTimeOut", configuration.sleepTimeOut},
                         {"gzip", configuration.gzip},
                         {"dbCountThreshold", configuration.dbCountThreshold},
                         {"recordScreenViews", configuration.recordScreenViews},
                         {"logLevel", LogLevelName(configuration.logLevel)},
                         {"trackLifecycleEvents", configuration.trackLifecycleEvents}});
    CollectorUpload::Options upload;
    upload.kit = kKit;
    // An empty address leaves the url empty rather than turning it into the bare path. The path is
    // appended as it is, so an address ending in a slash would give "//v1/batch".
    if (!configuration.dataPlaneUrl.empty()) upload.url = configuration.dataPlaneUrl + "/v1/batch";
    // Basic authorisation encodes "user:password". The write key is the user and the password is
    // empty, so the colon must stay: "abc" is encoded as "abc:", giving "YWJjOg==".
    upload.headers = {{"Authorization", "Basic " + engine::Base64::Encode(writeKey + ":")}};
    upload.intervalSeconds = configuration.sleepTimeOut;
    upload.gzip = configuration.gzip;
    // Raised to at least 1 before the cast: 0 and -5 both become 1, where a negative number cast
    // directly would become a huge unsigned limit.
    upload.maxQueued = static_cast<std::size_t>(std::max(configuration.dbCountThreshold, 1));
    upload.maxBatch = limits_.maxBatch;
    upload.timeoutSeconds = limits_.timeoutSeconds;
    upload_ = std::make_unique<CollectorUpload>(std::move(upload), [](nlohmann::ordered_json batch) {
        nlohmann::ordered_json body = nlohmann::ordered_json::object();
        // Taken when the batch is wrapped, whereas each message's timestamp is taken when the call
        // is made, so the two differ by the time spent in the queue.
        body["sentAt"] = engine::DateTime::UtcNow().ToIso8601();
        body["batch"] = std::move(batch);
        return body;
    });
    // Drops the listener of an earlier Initialize, so a repeated call does not report each pause
    // twice, and one with tracking off ends the reports.
    lifecycle_.Remove();
    if (configuration.trackLifecycleEvents)
        lifecycle_ = engine::Device::AddPauseListener([this](bool paused) { OnPause(paused); });
    // The work is done synchronously, so HasClient is already true when the caller receives the
    // task.
    return engine::CompletedTask();
}

nlohmann::ordered_json DesktopEventStreamKit::Message(const char* type) const {
    nlohmann::ordered_json message = nlohmann::ordered_json::object();
    message["type"] = type;
    message["messageId"] = engine::Guid::NewGuid().ToString();
    message["timestamp"] = engine::DateTime::UtcNow().ToIso8601();
    message["anonymousId"] = anonymousId_;
    // Present only after an Identify that was made with a client and without opt-out.
    if (userId_) message["userId"] = *userId_;
    return message;
}

void DesktopEventStreamKit::Send(const char* call, nlohmann::ordered_json message, const Options& options) {
    // Tested before the client, so an opted-out call is noted as such even before Initialize. Only
    // the event or screen name is copied into the note.
    if (optedOut_) {
        nlohmann::ordered_json dropped = nlohmann::ordered_json::object();
        if (message.contains("event")) dropped["event"] = message["event"];
        if (message.contains("name")) dropped["name"] = message["name"];
        dropped["dropped"] = "opted out";
        KitEventLog::Record(kKit, call, dropped);
        return;
    }
    // The log gets its own copy without the envelope fields: Track("win", {"level": 3}) logs the
    // event, its properties and the integration names, plus the user id once identified.
    nlohmann::ordered_json details = nlohmann::ordered_json::object();
    for (const auto& [key, value] : message.items())
        if (key != "type" && key != "messageId" && key != "timestamp" && key != "anonymousId")
            details[key] = value;
    details["integrations"] = IntegrationNames(options);
    if (!upload_) {
        details["dropped"] = "the kit has no client yet";
        KitEventLog::Record(kKit, call, details);
        return;
    }
    KitEventLog::Record(kKit, call, details);
    // The full integration entries join the message only after the record is written, so their
    // values go to the upload and not to the log.
    message["integrations"] = options.integrations;
    upload_->Add(std::move(message));
}

void DesktopEventStreamKit::Identify(const std::string& userId, const nlohmann::ordered_json& traits,
                                     const Options& options) {
    KitEventLog::Conceal(userId);
    // An id from an Identify that will be dropped is not remembered, so later messages do not
    // carry it: after an Identify made before Initialize, a Track still has no userId.
    if (upload_ && !optedOut_) userId_ = userId;
    nlohmann::ordered_json message = Message("identify");
    // Set here as well because Message adds only a remembered id, and the dropped cases leave
    // none.
    message["userId"] = userId;
    message["traits"] = traits;
    Send("Identify", std::move(message), options);
}

void DesktopEventStreamKit::Track(const std::string& event, const nlohmann::ordered_json& properties,
                                  const Options& options) {
    nlohmann::ordered_json message = Message("track");
    message["event"] = event;
    message["properties"] = properties;
    Send("Track", std::move(message), options);
}

void DesktopEventStreamKit::Screen(const std::string& name, const nlohmann::ordered_json& properties,
                                   const Options& options) {
    nlohmann::ordered_json message = Message("screen");
    message["name"] = name;
    message["properties"] = properties;
    Send("Screen", std::move(message), options);
}

void DesktopEventStreamKit::OnPause(bool paused) {
    // Goes through Track, so opt-out and the remembered user id apply to life-cycle events as to
    // the game's own.
    Track(paused ? "Application Backgrounded" : "Application Opened", nlohmann::ordered_json::object(),
          Options{});
}
