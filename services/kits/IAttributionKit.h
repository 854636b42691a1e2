#pragma once

#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The attribution service's client kit, as the attribution glue and the one-shot events use it. Its
// callbacks come on the main thread.
class IAttributionKit {
public:
    // Where the kit reports the install's conversion data and app-open attributions.
    struct ConversionCallbacks {
        std::function<void(const std::string& data)> onConversionDataSuccess;
        std::function<void(const std::string& error)> onConversionDataFail;
        std::function<void(const std::string& data)> onAppOpenAttribution;
        std::function<void(const std::string& error)> onAppOpenAttributionFailure;
    };
    // The consent data: a consent left out is "not given" rather than refused.
    struct ConsentData {
        bool isUserSubjectToGDPR = false;
        std::optional<bool> hasConsentForDataUsage;
        std::optional<bool> hasConsentForAdsPersonalization;
        std::optional<bool> hasConsentForAdStorage;
    };
    // One ad's revenue, as the ad-revenue measurement takes it.
    struct AdRevenueData {
        std::string monetizationNetwork;
        std::string mediationNetwork;
        std::string currencyIso4217Code;
        double eventRevenue = 0.0;
    };
    using StatusListener = std::function<void(int statusCode)>;

    virtual ~IAttributionKit() = default;

    virtual void AddRequestResponseListener(StatusListener listener) = 0;
    virtual void AddInAppResponseListener(StatusListener listener) = 0;
    virtual void Initialize(const std::string& devKey, const std::string& appId,
                            ConversionCallbacks callbacks) = 0;
    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void EnableTCFDataCollection(bool enabled) = 0;
    virtual void SetConsentData(const ConsentData& consent) = 0;
    virtual void StartSDK() = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void LogAdRevenue(const AdRevenueData& revenue,
                              const std::map<std::string, std::string>& additionalParameters) = 0;
    // A callback's text as a key-to-value map; none when it is not a JSON object.
    virtual std::optional<nlohmann::json> CallbackStringToMap(const std::string& text) = 0;
    // The kit's own log.
    virtual void Log(const std::string& method, const std::string& message) = 0;
};
