/*
 * Answers the game's attribution calls locally, with log records and one conversion result read
 * from a file. Initialize stores the callbacks and SetConsentData the consent; StartSDK then uses
 * both to settle the conversion result and runs one callback before it returns. Both must
 * therefore come before StartSDK, which gives its answer only once. Events and ad revenue test the
 * current consent at each call instead.
 */
#include "services/kits/DesktopAttributionKit.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/text/Ascii.h"
#include "services/kits/KitEventLog.h"

namespace {

// Null in the log means the flag was not given, which differs from an explicit false.
nlohmann::ordered_json ConsentJson(const std::optional<bool>& value) {
    return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

DesktopAttributionKit::DesktopAttributionKit(std::string conversionDataFile, std::int64_t maxFileBytes)
    : conversionDataFile_(std::move(conversionDataFile)), maxFileBytes_(maxFileBytes) {}

// Nothing goes over the network here, so no response ever reaches these.
void DesktopAttributionKit::AddRequestResponseListener(StatusListener) {
    KitEventLog::Record("attribution", "AddRequestResponseListener");
}

void DesktopAttributionKit::AddInAppResponseListener(StatusListener) {
    KitEventLog::Record("attribution", "AddInAppResponseListener");
}

void DesktopAttributionKit::Initialize(const std::string& devKey, const std::string& appId,
                                       ConversionCallbacks callbacks) {
    // Callbacks stored after StartSDK has run are not called, since the result is not delivered
    // again.
    callbacks_ = std::move(callbacks);
    KitEventLog::Record("attribution", "Initialize",
                        {{"devKeySet", !devKey.empty()}, {"appIdSet", !appId.empty()}});
}

bool DesktopAttributionKit::Attributes() const {
    // No consent data gives false. Outside the regulation the answer is true even with data usage
    // refused; under it, an unset data-usage flag counts as a refusal.
    return consent_ && (!consent_->isUserSubjectToGDPR || consent_->hasConsentForDataUsage.value_or(false));
}

// Logs the drop itself, so a caller only has to return on false.
bool DesktopAttributionKit::Allowed(const char* call, const std::string& name) {
    if (Attributes()) return true;
    KitEventLog::Record("attribution", call, {{"name", name}, {"dropped", "no consent for data usage"}});
    return false;
}

void DesktopAttributionKit::SetCustomerUserId(const std::string& userId) {
    KitEventLog::Conceal(userId);
    KitEventLog::Record("attribution", "SetCustomerUserId", {{"userId", userId}});
}

void DesktopAttributionKit::EnableTCFDataCollection(bool enabled) {
    KitEventLog::Record("attribution", "EnableTCFDataCollection", {{"enabled", enabled}});
}

void DesktopAttributionKit::SetConsentData(const ConsentData& consent) {
    // Replaces the earlier consent as a whole. A grant after StartSDK lets later events through
    // but does not reopen a conversion result that already failed.
    consent_ = consent;
    KitEventLog::Record(
        "attribution", "SetConsentData",
        {{"isUserSubjectToGDPR", consent.isUserSubjectToGDPR},
         {"hasConsentForDataUsage", ConsentJson(consent.hasConsentForDataUsage)},
         {"hasConsentForAdsPersonalization", ConsentJson(consent.hasConsentForAdsPersonalization)},
         {"hasConsentForAdStorage", ConsentJson(consent.hasConsentForAdStorage)}});
}

void DesktopAttributionKit::StartSDK() {
    KitEventLog::Record("attribution", "StartSDK", {{"conversionDataFileSet", !conversionDataFile_.empty()}});
    if (started_) return;
    // Set before any callback runs, so a callback that calls StartSDK again stops at the check
    // above.
    started_ = true;
    // An empty failure means success: each branch below either sets it or leaves data holding the
    // file's text, which the success path relies on when it dereferences data.
    std::string failure;
    std::optional<std::string> data;
    // Consent is tested ahead of the path and the file, so a refusal leaves the file untouched.
    if (!Attributes()) {
        failure = "no consent for attribution";
    } else if (conversionDataFile_.empty()) {
        failure = "no install attribution on this platform";
    } else {
        std::error_code error;
        // The error_code overload reports a missing file without throwing. On error it returns the
        // largest unsigned value, which turns into -1 in the signed comparison below and would
        // pass the limit, so error has to be tested first.
        const std::uintmax_t size = std::filesystem::file_size(conversionDataFile_, error);
        if (error) {
            // The limit is inclusive and applied before reading: with a limit of 1000, a file of
            // 1000 bytes is read and one of 1001 is refused without being loaded.
            failure = "the conversion data file cannot be read";
        } else if (static_cast<std::int64_t>(size) > maxFileBytes_) {
            failure = "the conversion data file is larger than " + std::to_string(maxFileBytes_) + " bytes";
        } else {
            data = engine::Files::ReadAllText(conversionDataFile_);
            // With exceptions off, bad JSON parses to a discarded value, which is not an object,
            // so "{" and "[1]" fail alike. The parse is only a check; the callback receives the
            // original text.
            if (!data)
                failure = "the conversion data file cannot be read";
            else if (!nlohmann::json::parse(*data, nullptr, false).is_object())
                failure = "the conversion data file is not a JSON object";
        }
    }
    if (failure.empty()) {
        KitEventLog::Record("attribution", "onConversionDataSuccess", {{"bytes", data->size()}});
        if (callbacks_.onConversionDataSuccess) callbacks_.onConversionDataSuccess(*data);
    } else {
        // Warns only when a file was configured and consent allowed reading it; the other failures
        // are ordinary states on a desktop.
        if (!conversionDataFile_.empty() && Attributes())
            engine::Log::Warning("Attribution: " + failure + " (" +
                                 engine::Ascii::Printable(conversionDataFile_) + ")");
        KitEventLog::Record("attribution", "onConversionDataFail", {{"error", failure}});
        if (callbacks_.onConversionDataFail) callbacks_.onConversionDataFail(failure);
    }
}

void DesktopAttributionKit::SendEvent(const std::string& name,
                                      const std::map<std::string, std::string>& values) {
    // Tested before the record is built, so a refused event leaves its name in the log but not its
    // values.
    if (!Allowed("SendEvent", name)) return;
    KitEventLog::Record("attribution", "SendEvent", {{"name", name}, {"values", values}});
}

void DesktopAttributionKit::LogAdRevenue(const AdRevenueData& revenue,
                                         const std::map<std::string, std::string>& additionalParameters) {
    // Ad revenue has no event name, so the monetization network stands in for it in the dropped
    // note.
    if (!Allowed("LogAdRevenue", revenue.monetizationNetwork)) return;
    KitEventLog::Record("attribution", "LogAdRevenue",
                        {{"monetizationNetwork", revenue.monetizationNetwork},
                         {"mediationNetwork", revenue.mediationNetwork},
                         {"currency", revenue.currencyIso4217Code},
                         {"revenue", revenue.eventRevenue},
                         {"additionalParameters", additionalParameters}});
}

std::optional<nlohmann::json> DesktopAttributionKit::CallbackStringToMap(const std::string& text) {
    // Invalid or empty text, arrays and plain values all give nullopt without throwing, while "{}"
    // gives an empty object.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

void DesktopAttributionKit::Log(const std::string& method, const std::string& message) {
    KitEventLog::Record("attribution", "Log", {{"method", method}, {"message", message}});
}
