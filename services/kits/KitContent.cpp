/*
 * Fills the kits layer's tunable values from a JSON file laid over the defaults in the struct.
 * Load begins with a default-made object, and a value of the right type replaces its default after
 * being raised to a lower bound, so one bad entry costs only itself. Shipped reads the game's own
 * file on first use and gives the same object for the rest of the run.
 */
#include "services/kits/KitContent.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

// A number of seconds under `key` of `section`, kept at 0 or more; the default where absent or not a number.
void ReadSeconds(const nlohmann::json& data, const char* section, const char* key, float& out) {
    auto part = data.find(section);
    if (part == data.end() || !part->is_object()) return;
    // Whole numbers count too: 5 reads as 5.0 and -2 becomes 0, while the text "5" leaves the
    // default.
    if (auto it = part->find(key); it != part->end() && it->is_number())
        out = std::max(0.0f, it->get<float>());
}

// A whole number under `key` of `section`, kept at `least` or more; the default where absent or not one.
void ReadCount(const nlohmann::json& data, const char* section, const char* key, std::int64_t least,
               std::int64_t& out) {
    auto part = data.find(section);
    if (part == data.end() || !part->is_object()) return;
    // 2.0 is a floating-point number to the parser and leaves the default; 0 with a `least` of 1
    // becomes 1.
    if (auto it = part->find(key); it != part->end() && it->is_number_integer())
        out = std::max(least, it->get<std::int64_t>());
}

}  // namespace

KitContent KitContent::Load(const std::string& path) {
    KitContent content;
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    // With exceptions off, broken JSON gives a discarded value; that and the null used for an
    // unreadable file both fail the is_object test. An empty object passes it and gives the
    // defaults without a warning.
    const nlohmann::json data = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!data.is_object()) {
        engine::Log::Warning("Kits: " + path + " is missing or not a JSON object; using the defaults");
        return content;
    }
    if (auto it = data.find("eventLogMaxBytes"); it != data.end() && it->is_number_integer())
        content.eventLogMaxBytes = std::max<std::int64_t>(1024, it->get<std::int64_t>());
    if (auto it = data.find("conversionDataMaxBytes"); it != data.end() && it->is_number_integer())
        content.conversionDataMaxBytes = std::max<std::int64_t>(2, it->get<std::int64_t>());
    if (auto consent = data.find("consent"); consent != data.end() && consent->is_object()) {
        if (auto regions = consent->find("regions"); regions != consent->end() && regions->is_array()) {
            for (const nlohmann::json& region : *regions)
                if (region.is_string()) content.consentRegions.push_back(region.get<std::string>());
        }
    }
    ReadSeconds(data, "consent", "giveUpSeconds", content.consentGiveUpSeconds);
    ReadSeconds(data, "ads", "loadSeconds", content.adLoadSeconds);
    ReadSeconds(data, "ads", "countdownSeconds", content.adCountdownSeconds);
    ReadSeconds(data, "push", "loginWaitSeconds", content.pushLoginWaitSeconds);
    ReadSeconds(data, "push", "tokenWaitSeconds", content.pushTokenWaitSeconds);
    ReadSeconds(data, "collectors", "analyticsUploadSeconds", content.analyticsUploadSeconds);
    ReadCount(data, "collectors", "analyticsMaxQueued", 1, content.analyticsMaxQueued);
    ReadCount(data, "collectors", "batchSize", 1, content.collectorBatchSize);
    ReadCount(data, "collectors", "timeoutSeconds", 1, content.collectorTimeoutSeconds);
    ReadCount(data, "analyticsApi", "maxCachedEvents", 1, content.analyticsApiMaxCachedEvents);
    ReadCount(data, "tracking", "heldEventsMax", 1, content.trackingHeldEventsMax);
    return content;
}

const KitContent& KitContent::Shipped() {
    // The first call may come from KitEventLog::Record while it holds the log's mutex, so Load
    // must not record a kit call: that would lock the same mutex twice.
    static const KitContent shipped = Load(ContentPaths::Resolve("services/kits.json"));
    return shipped;
}
