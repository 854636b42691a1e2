#pragma once

#include <cstdint>
#include <string>

#include "services/kits/IAttributionKit.h"

// The attribution kit on a desktop: there is no install attribution here. When it starts, the conversion
// data come from the settings' JSON file at once; without a file (or with one that cannot be read as a JSON
// object) the kit answers "failed" at once, so nothing waits for it. Events go to the event log only.
//
// Without consent data that allow it (not subject to the regulation, or consent for data usage), which is
// also the kit's default until the game sets them, the kit attributes nothing: it answers "failed" without
// reading the conversion data, and events and ad revenue are dropped (the event log notes each, without its
// values).
class DesktopAttributionKit : public IAttributionKit {
public:
    DesktopAttributionKit(std::string conversionDataFile, std::int64_t maxFileBytes);

    void AddRequestResponseListener(StatusListener listener) override;
    void AddInAppResponseListener(StatusListener listener) override;
    void Initialize(const std::string& devKey, const std::string& appId,
                    ConversionCallbacks callbacks) override;
    void SetCustomerUserId(const std::string& userId) override;
    void EnableTCFDataCollection(bool enabled) override;
    void SetConsentData(const ConsentData& consent) override;
    void StartSDK() override;
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void LogAdRevenue(const AdRevenueData& revenue,
                      const std::map<std::string, std::string>& additionalParameters) override;
    std::optional<nlohmann::json> CallbackStringToMap(const std::string& text) override;
    void Log(const std::string& method, const std::string& message) override;

    // The consent data allow attribution.
    bool Attributes() const;

private:
    // A call that carries the player's data: dropped when the consent data do not allow it.
    bool Allowed(const char* call, const std::string& name);

    std::optional<ConsentData> consent_;
    std::string conversionDataFile_;
    std::int64_t maxFileBytes_;
    ConversionCallbacks callbacks_;
    bool started_ = false;
};
