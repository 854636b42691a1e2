#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The shipped values of the kits layer (content/services/kits.json): the event log's size, the largest
// conversion-data file read, the regions where the consent form is required, how long the privacy gate
// waits for a consent service that fails, the dummy ad's loading delay and countdown, how long the push glue
// waits for the service's login and token, how the desktop analytics kits upload to their collectors, and
// how many events the event-analytics web client keeps in memory, and how many events the fan-out holds
// while the consent answer is not known.
struct KitContent {
    std::int64_t eventLogMaxBytes = 256 * 1024;
    std::int64_t conversionDataMaxBytes = 64 * 1024;
    std::vector<std::string> consentRegions;
    float consentGiveUpSeconds = 10.0f;
    float adLoadSeconds = 3.0f;
    float adCountdownSeconds = 5.0f;
    float pushLoginWaitSeconds = 30.0f;
    float pushTokenWaitSeconds = 30.0f;
    // The mobile analytics kit's upload interval and queue; both kits' batch size and request time-out.
    float analyticsUploadSeconds = 10.0f;
    std::int64_t analyticsMaxQueued = 10000;
    std::int64_t collectorBatchSize = 500;
    std::int64_t collectorTimeoutSeconds = 30;
    // Past this many unsent events the web client drops the oldest, so a dead API cannot grow it forever.
    std::int64_t analyticsApiMaxCachedEvents = 10000;
    // Events raised before the privacy checks are complete wait in memory, at most this many (the oldest go).
    std::int64_t trackingHeldEventsMax = 200;

    // Read once; a missing or damaged file is logged and gives the defaults above (no consent regions).
    static const KitContent& Shipped();
    // Reads one file; the defaults where it is missing, damaged or a value has the wrong type.
    static KitContent Load(const std::string& path);
};
