/*
 * Each analytics call becomes an event-log record and, when uploading is enabled, an entry queued
 * for a collector. Calls with player data pass through Collect, which tests the storage-consent
 * flag and either hands them to Call or logs only a dropped note. SetConsent is the one writer of
 * that flag, so it has to grant storage before an event can be queued.
 */
#include "services/kits/DesktopAnalyticsKit.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/text/DateTime.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "services/kits/KitEventLog.h"

namespace {

constexpr const char* kKit = "analytics";

const char* ConsentTypeName(IAnalyticsKit::ConsentType type) {
    switch (type) {
        case IAnalyticsKit::ConsentType::AnalyticsStorage:
            return "analytics_storage";
        case IAnalyticsKit::ConsentType::AdPersonalization:
            return "ad_personalization";
        case IAnalyticsKit::ConsentType::AdStorage:
            return "ad_storage";
        case IAnalyticsKit::ConsentType::AdUserData:
            return "ad_user_data";
    }
    // A type with no case above gets this key, so two such types in one consent map would share a
    // single flag.
    return "unknown";
}

CollectorUpload::Options UploadOptions(const DesktopAnalyticsKit::Options& options) {
    CollectorUpload::Options upload;
    upload.kit = kKit;
    upload.url = options.collectorUrl;
    upload.intervalSeconds = options.uploadSeconds;
    upload.maxQueued = options.maxQueued;
    upload.maxBatch = options.maxBatch;
    upload.timeoutSeconds = options.timeoutSeconds;
    return upload;
}

}  // namespace

// The batch wrapper holds its own copy of the app id, because options ends with the constructor
// while batches are built later.
DesktopAnalyticsKit::DesktopAnalyticsKit(Options options)
    : upload_(UploadOptions(options), [appId = options.appId](nlohmann::ordered_json batch) {
          nlohmann::ordered_json body = nlohmann::ordered_json::object();
          body["app_id"] = appId;
          // Read when the first batch goes, once the preferences are there.
          body["app_instance_id"] = DeviceIdHelper::GetDeviceId();
          body["calls"] = std::move(batch);
          return body;
      }) {}

void DesktopAnalyticsKit::Call(const char* call, nlohmann::ordered_json details) {
    // Recorded first, as the loop below moves the values out of details.
    KitEventLog::Record(kKit, call, details);
    if (!upload_.Enabled()) return;
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["call"] = call;
    // SetUserId("u1") becomes {"call": "SetUserId", "userId": "u1", "time": ...}. A detail keyed
    // "call" would replace the call name.
    for (auto& [key, value] : details.items()) entry[key] = std::move(value);
    entry["time"] = engine::DateTime::UtcNow().ToIso8601();
    upload_.Add(std::move(entry));
}

void DesktopAnalyticsKit::Collect(const char* call, nlohmann::ordered_json details, const std::string& name) {
    if (analyticsStorage_) {
        Call(call, std::move(details));
        return;
    }
    nlohmann::ordered_json dropped = nlohmann::ordered_json::object();
    if (!name.empty()) dropped["name"] = name;
    dropped["dropped"] = "no analytics consent";
    KitEventLog::Record(kKit, call, dropped);
}

void DesktopAnalyticsKit::SetConsent(const Consent& consent) {
    nlohmann::ordered_json flags = nlohmann::ordered_json::object();
    for (const auto& [type, status] : consent) {
        flags[ConsentTypeName(type)] = status == ConsentStatus::Granted ? "granted" : "denied";
        // A map without AnalyticsStorage leaves the flag as it was: after a grant, {AdStorage:
        // Denied} alone does not stop collection.
        if (type == ConsentType::AnalyticsStorage) analyticsStorage_ = status == ConsentStatus::Granted;
    }
    // What waits was collected under a consent that no longer holds.
    if (!analyticsStorage_) upload_.Clear();
    // The flags go to the collector only with the installation's id allowed there.
    if (analyticsStorage_)
        Call("SetConsent", {{"consent", std::move(flags)}});
    else
        KitEventLog::Record(kKit, "SetConsent", {{"consent", std::move(flags)}});
}

void DesktopAnalyticsKit::SetUserId(const std::string& userId) {
    // The id goes to Conceal before Collect can write a record that holds it; keep this order.
    KitEventLog::Conceal(userId);
    Collect("SetUserId", {{"userId", userId}});
}

void DesktopAnalyticsKit::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    // Parameters sharing a name collapse into one key with the last value: level 1, then level 2,
    // gives {"level": 2}.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const Parameter& parameter : parameters)
        std::visit([&](const auto& value) { values[parameter.name] = value; }, parameter.value);
    Collect("LogEvent", {{"name", name}, {"parameters", std::move(values)}}, name);
}

void DesktopAnalyticsKit::SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
    // A missing value is written as JSON null, which keeps it distinct from an empty string.
    Collect("SetUserProperty", {{"name", name}, {"value", value ? nlohmann::ordered_json(*value) : nullptr}},
            name);
}
