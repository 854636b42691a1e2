#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

// The mobile analytics service's client kit: consent flags, the user id, events with typed parameters, the
// kit's own screen-view event and user properties. Main thread only.
class IAnalyticsKit {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };
    enum class ConsentType { AnalyticsStorage, AdPersonalization, AdStorage, AdUserData };
    enum class ConsentStatus { Granted, Denied };
    using Consent = std::vector<std::pair<ConsentType, ConsentStatus>>;

    // The service's own screen-view event and its screen-name parameter.
    static constexpr const char* EventScreenView = "screen_view";
    static constexpr const char* ParameterScreenName = "screen_name";

    virtual ~IAnalyticsKit() = default;

    // The flags in the order given; a type left out keeps the service's default.
    virtual void SetConsent(const Consent& consent) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    // A null value clears the property.
    virtual void SetUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;
};
