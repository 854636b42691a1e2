#pragma once

#include <string>

#include "services/kits/CollectorUpload.h"
#include "services/kits/IAnalyticsKit.h"

// The mobile analytics service on a desktop: every call goes to the event log and, when a collector address
// is set, to the collector in batches ({"app_id", "app_instance_id", "calls": [...]}), each call as its
// event-log details with "call" and "time" added. The app instance is this installation's device id.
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

private:
    void Call(const char* call, nlohmann::ordered_json details);

    CollectorUpload upload_;
};
