#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Device.h"
#include "services/kits/CollectorUpload.h"
#include "services/kits/IEventStreamKit.h"

// The event-stream service on a desktop. Initialize makes the client at once with the configuration it is
// given: with a data-plane address, every identify, track and screen call (and, with life-cycle tracking, an
// "Application Opened" on each resume and an "Application Backgrounded" on each pause) is posted in batches
// to data plane + "/v1/batch" every sleepTimeOut seconds, gzipped when asked, with the write key as Basic
// authorisation, at most dbCountThreshold calls kept. Screen views are only recorded when the game makes a
// screen call. The control plane is kept but not asked: the desktop kit has nothing to configure. Every
// call also goes to the event log (without the write key). Opted out, every call is dropped (the event log
// notes it, without its values) and the queue is emptied.
//
// Upload body: {"sentAt": ISO 8601, "batch": [message...]}, each message {"type": "identify" | "track" |
// "screen", "messageId", "timestamp", "anonymousId", "userId" (once identified), then "traits" (identify),
// "event" and "properties" (track) or "name" and "properties" (screen), and "integrations"}.
class DesktopEventStreamKit : public IEventStreamKit {
public:
    // Shared by the calls made before the start; afterwards the configuration's values hold.
    struct Limits {
        std::size_t maxBatch = 500;
        int timeoutSeconds = 30;
    };

    DesktopEventStreamKit();
    explicit DesktopEventStreamKit(Limits limits);

    void PutAnonymousId(const std::string& anonymousId) override;
    void PutDeviceToken(const std::string& token) override;
    engine::Task<> Initialize(const std::string& writeKey, const Configuration& configuration) override;
    bool HasClient() const override { return upload_ != nullptr; }
    void SetOptOut(bool optOut) override;
    bool OptedOut() const { return optedOut_; }

    void Identify(const std::string& userId, const nlohmann::ordered_json& traits,
                  const Options& options) override;
    void Track(const std::string& event, const nlohmann::ordered_json& properties,
               const Options& options) override;
    void Screen(const std::string& name, const nlohmann::ordered_json& properties,
                const Options& options) override;

    // Null before Initialize.
    const CollectorUpload* upload() const { return upload_.get(); }

private:
    // The message fields every call carries, in front of its own.
    nlohmann::ordered_json Message(const char* type) const;
    void Send(const char* call, nlohmann::ordered_json message, const Options& options);
    void OnPause(bool paused);

    Limits limits_;
    std::string anonymousId_;
    std::string deviceToken_;
    std::optional<std::string> userId_;
    std::unique_ptr<CollectorUpload> upload_;
    bool optedOut_ = false;
    engine::Device::ListenerToken lifecycle_;
};
