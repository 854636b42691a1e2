#pragma once

#include <string>

#include "services/kits/CollectorUpload.h"
#include "services/kits/IAnalyticsKit.h"

// The mobile analytics service on a desktop: every call goes to the event log and, when a collector address
// is set, to the collector in batches ({"app_id", "app_instance_id", "calls": [...]}), each call as its
// event-log details with "call" and "time" added. The app instance is this installation's device id.
//
// Nothing is collected without analytics storage granted, which is also the kit's default until the game
// sets the consent flags: events, the user id and user properties are then neither kept nor uploaded (the
// event log notes each such call as dropped, without its values), and a consent withdrawn drops what was
// still waiting for upload.
class DesktopAnalyticsKit : public IAnalyticsKit {
public:
    struct Options {
        std::string appId;
        std::string collectorUrl;  // empty: the event log only
        double uploadSeconds = 10.0;
        std::size_t maxQueued = 10000;
        std::size_t maxBatch = 500;
        int timeoutSeconds = 30;
    };

    explicit DesktopAnalyticsKit(Options options);

    void SetConsent(const Consent& consent) override;
    void SetUserId(const std::string& userId) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;

    const CollectorUpload& upload() const { return upload_; }
    bool CollectsAnalytics() const { return analyticsStorage_; }

private:
    void Call(const char* call, nlohmann::ordered_json details);
    // A call that carries the player's data: dropped without analytics storage.
    void Collect(const char* call, nlohmann::ordered_json details, const std::string& name = {});

    CollectorUpload upload_;
    bool analyticsStorage_ = false;
};
