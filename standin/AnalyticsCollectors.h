#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace standin {

// What the stand-in expects of the analytics services' clients. An empty value refuses every upload of
// that service.
struct AnalyticsKeys {
    std::string analyticsAppId;       // the mobile analytics kit's application id
    std::string eventStreamWriteKey;  // the event-stream kit's write key (Basic authorisation)
    std::string analyticsApiAppId;    // the event-analytics web API's application id (in the path)
    std::string analyticsApiKey;      // its "Authorization" value
};

// What the two kits' collectors and the event-analytics web API received, kept in memory (never in the
// state file) for tests: the kits' calls per device (the mobile analytics kit's app instance, the event
// stream's anonymous id), the web API's envelopes per application, and every accepted batch in arrival
// order. At most kMaxPerDevice entries are kept per device and application, the oldest going first.
// Thread-safe.
class AnalyticsCollectors {
public:
    enum class Service { Analytics, EventStream, WebApi };
    struct Batch {
        Service service;
        std::string device;  // the device, or the application for the web API
        std::size_t size = 0;
        bool gzipped = false;
    };

    static constexpr std::size_t kMaxPerDevice = 10000;
    static constexpr std::size_t kMaxBatches = 10000;

    void Add(Service service, const std::string& device, const nlohmann::json& entries, bool gzipped);

    // Copies, oldest first.
    std::vector<nlohmann::json> Received(Service service, const std::string& device) const;
    std::vector<Batch> Batches() const;
    std::vector<std::string> Devices(Service service) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::map<std::pair<Service, std::string>, std::deque<nlohmann::json>> received_;
    std::deque<Batch> batches_;
};

}  // namespace standin
