#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/tasks/Task.h"

// The event-stream (customer data) service's client kit: an anonymous id and a device token, a start with the
// write key and a configuration, then identify, track and screen calls with an options object. Until the
// start has finished the kit has no client, and calls made then are lost. Main thread only.
class IEventStreamKit {
public:
    enum class LogLevel { Verbose, Debug, Info, Warning, Error, None };

    struct Configuration {
        std::string dataPlaneUrl;
        std::string controlPlaneUrl;
        // Seconds between uploads (the kit's sleep count).
        double sleepTimeOut = 10.0;
        bool gzip = true;
        // The most events the kit keeps waiting for upload; past it the oldest go.
        std::int32_t dbCountThreshold = 10000;
        bool recordScreenViews = false;
        LogLevel logLevel = LogLevel::Error;
        bool trackLifecycleEvents = false;
    };

    // Per-call options: the integration entries, by integration name.
    struct Options {
        nlohmann::ordered_json integrations = nlohmann::ordered_json::object();

        Options& PutIntegration(const std::string& name, nlohmann::ordered_json value) {
            integrations[name] = std::move(value);
            return *this;
        }
    };

    virtual ~IEventStreamKit() = default;

    virtual void PutAnonymousId(const std::string& anonymousId) = 0;
    virtual void PutDeviceToken(const std::string& token) = 0;
    // Completes once the kit's client exists.
    virtual engine::Task<> Initialize(const std::string& writeKey, const Configuration& configuration) = 0;
    virtual bool HasClient() const = 0;
    // Opted out, the kit collects and sends nothing, its own life-cycle events included, and drops what
    // still waits for upload; opting in again starts afresh.
    virtual void SetOptOut(bool optOut) = 0;

    virtual void Identify(const std::string& userId, const nlohmann::ordered_json& traits,
                          const Options& options) = 0;
    virtual void Track(const std::string& event, const nlohmann::ordered_json& properties,
                       const Options& options) = 0;
    virtual void Screen(const std::string& name, const nlohmann::ordered_json& properties,
                        const Options& options) = 0;
};
