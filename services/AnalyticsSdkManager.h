#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OrderedMap.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/ITrackingDestination.h"
#include "services/UserPropertiesListener.h"
#include "services/kits/IAnalyticsKit.h"

// The mobile analytics destination. Each event goes to the service's kit under its name (dots become
// underscores) with the record's fields as typed parameters and "event_type"; a screen event becomes the
// kit's own screen view. It also gives the kit the account id, the consent flags (the player's choices, set
// once the privacy checks are complete and before the manager registers for events, and again whenever the
// player changes them) and the player's user properties, which the backend computes, while the choices allow
// analytics. Main thread only.
class AnalyticsSdkManager : public PersistentSingleton<AnalyticsSdkManager>, public ITrackingDestination {
public:
    // User-property keys never copied.
    static constexpr std::array<std::string_view, 4> invalidUserProperties{
        "Device_Platform", "Client_Version", "Device_Location", "Device_Locale"};
    // A user property whose backend key holds one of these (case-sensitive) is not sent.
    static constexpr std::array<std::string_view, 5> ignoredUserPropertyTexts{
        "AvgStandardMatchesPlayed", "Tournament", "Last5", "GoldLevel10k", "Level_"};
    // The service allows at most this many characters in a user property's name.
    static constexpr std::size_t MaxUserPropertyNameLength = 24;

    // Backend key to service name, applied before the length cut.
    engine::OrderedMap<std::string, std::string> userPropertyNameMapping;

    AnalyticsSdkManager();

    void AddEvent(const std::string& name, EventType type, const std::shared_ptr<EventObject>& data) override;
    void SetUserId(const std::string& userId) override;
    // Copies the cached user properties to the kit.
    void OnPlayerPropertiesUpdated();
    // The player's choices as the kit's four consent flags; none while the answer is not known.
    void ApplyConsent();

    // The record's fields as the kit's parameters, in field order: nulls left out, names lower-cased, whole
    // numbers as integers, other numbers as reals, booleans as "True" / "False", anything else as its text
    // lower-cased.
    static std::vector<IAnalyticsKit::Parameter> ToParameters(const EventObject* data);

    bool IsRegistered() const { return registered_; }
    bool IsListeningToUserProperties() const { return propertiesListener_.Active(); }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();

    bool registered_ = false;
    UserPropertiesListener propertiesListener_;
};
