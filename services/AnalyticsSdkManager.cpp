/*
 * Feeds the analytics kit with the player's consent, the tracked events and the user properties.
 * The StartUp routine sets the order: consent first, then registration as a destination of
 * TrackingManager, then, once profile, properties and game config are loaded, the first upload of
 * properties and a listener for later changes. Events arrive through AddEvent, which turns their
 * data into flat parameters with ToParameters. Properties go through OnPlayerPropertiesUpdated,
 * which filters, renames and shortens them. Both teardown methods undo the two subscriptions.
 */
#include "services/AnalyticsSdkManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <utility>
#include <variant>

#include "frame/services/IPrivacyGate.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/UserPropertiesExtensions.h"
#include "online/models/ProfileRecords.h"
#include "online/models/PropertyValue.h"
#include "services/TrackingDestinationLink.h"
#include "services/TrackingManager.h"
#include "services/TrackingRecordJson.h"
#include "services/kits/Kits.h"

namespace {

// A user property's value as the text the service takes.
std::string TextOf(const UserPropertiesExtensions::PropertyObject& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // Booleans need their own branch, since std::to_string would turn true into "1".
            // Doubles take the formatting of PropertyValue, and the last branch is left with the
            // integer types, so 42 becomes "42".
            if constexpr (std::is_same_v<V, bool>)
                return v ? "True" : "False";
            else if constexpr (std::is_same_v<V, double>)
                return Online::Server::Models::PropertyValue(v).ValueAsString();
            else if constexpr (std::is_same_v<V, std::string>)
                return v;
            else
                return std::to_string(v);
        },
        value);
}

// An empty part is found in every text, so an empty entry in a list of ignored texts would match
// all keys.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// Fills the table that OnPlayerPropertiesUpdated uses to rename properties: "UserDay" goes out as
// "user_day". A key without an entry keeps its own name.
AnalyticsSdkManager::AnalyticsSdkManager() {
    for (const auto& [key, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"FtueStep", "ftue_step"},
             {"GemsSpentInShop", "gems_spent_in_shop"},
             {"GemsSpentInBagSpeedup", "gems_spent_in_bag_spd"},
             {"LifetimeAdsWatched", "ads_watched"},
             {"PreferredStorePurchase", "preferred_store_purchase"},
             {"UserDay", "user_day"},
             {"League", "user_league"},
             {"GemLevel100Increment", "gem_level_100_incr"},
             {"TotalPlaytime1hIncr", "total_playtime_1h_incr"},
             {"Cohort", "cohort"}})
        userPropertyNameMapping.insert_or_assign(key, name);
}

void AnalyticsSdkManager::OnAwake() {
    StartRoutine(StartUp());
}

void AnalyticsSdkManager::ResetInstance() {
    propertiesListener_.Remove();
    IPrivacyGate::OnChoicesChanged.Unregister<&AnalyticsSdkManager::ApplyConsent>(this);
}

void AnalyticsSdkManager::OnSingletonDestroy() {
    propertiesListener_.Remove();
    IPrivacyGate::OnChoicesChanged.Unregister<&AnalyticsSdkManager::ApplyConsent>(this);
}

void AnalyticsSdkManager::ApplyConsent() {
    const PrivacyChoices choices = IPrivacyGate::CurrentChoices();
    // Without a known answer the service keeps its own defaults.
    if (!choices.known) return;
    using Type = IAnalyticsKit::ConsentType;
    auto flag = [](bool granted) {
        return granted ? IAnalyticsKit::ConsentStatus::Granted : IAnalyticsKit::ConsentStatus::Denied;
    };
    // All four flags are sent at every change, not just the one that changed.
    Kits::Analytics().SetConsent({{Type::AnalyticsStorage, flag(choices.analyticsStorage)},
                                  {Type::AdPersonalization, flag(choices.adPersonalization)},
                                  {Type::AdStorage, flag(choices.adStorage)},
                                  {Type::AdUserData, flag(choices.adUserData)}});
}

engine::Routine AnalyticsSdkManager::StartUp() {
    // The flags reach the kit before anything else does.
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    // The current choices are applied by hand because the delegate only reports later changes.
    // Nothing suspends between this call and the registration, so no change slips through on this
    // thread of control.
    ApplyConsent();
    IPrivacyGate::OnChoicesChanged.Register<&AnalyticsSdkManager::ApplyConsent>(this);
    co_await engine::WaitUntil{[] { return TrackingManager::exists(); }};
    if (TrackingManager* tracking = TrackingManager::instance()) {
        // Registration comes before the waits for the login, so events can reach AddEvent while
        // the profile is still loading.
        tracking->RegisterDestination(std::make_shared<TrackingDestinationLink<AnalyticsSdkManager>>(this));
        registered_ = true;
    }
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr;
    }};
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserPropertiesCache() != nullptr;
    }};
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->GameConfig() != nullptr;
    }};
    // The first upload is made directly, and the listener takes over from there. The waits above
    // ensure that the profile and the properties it reads were present.
    OnPlayerPropertiesUpdated();
    if (const IOnlineSession* online = IOnlineSession::Instance())
        propertiesListener_.Listen<&AnalyticsSdkManager::OnPlayerPropertiesUpdated>(online->SDK(), this);
}

void AnalyticsSdkManager::SetUserId(const std::string& userId) {
    Kits::Analytics().SetUserId(userId);
}

// A screen event sends just its name, unchanged, and drops its data. Any other event gets its type
// as an extra parameter and has the dots in its name replaced: "shop.offer.open" is logged as
// "shop_offer_open".
void AnalyticsSdkManager::AddEvent(const std::string& name, EventType type,
                                   const std::shared_ptr<EventObject>& data) {
    IAnalyticsKit& kit = Kits::Analytics();
    if (type == EventType::screen) {
        kit.LogEvent(IAnalyticsKit::EventScreenView, {{IAnalyticsKit::ParameterScreenName, name}});
        return;
    }
    std::vector<IAnalyticsKit::Parameter> parameters = ToParameters(data.get());
    parameters.push_back({"event_type", EventTypeName(type)});
    std::string eventName = name;
    std::replace(eventName.begin(), eventName.end(), '.', '_');
    kit.LogEvent(eventName, parameters);
}

// Makes one parameter of each top-level entry. Null entries are left out, and nested objects and
// arrays are sent as their JSON text. No data gives an empty list.
std::vector<IAnalyticsKit::Parameter> AnalyticsSdkManager::ToParameters(const EventObject* data) {
    std::vector<IAnalyticsKit::Parameter> parameters;
    if (data == nullptr) return parameters;
    const nlohmann::ordered_json map = TrackingRecordJson::Read(*data);
    for (const auto& [key, value] : map.items()) {
        if (value.is_null()) continue;
        IAnalyticsKit::Parameter parameter{TrackingRecordJson::LowerCased(key), std::string()};
        // This test must come first, because is_number_integer is also true for unsigned values.
        // 9223372036854775808 is one above the largest int64 and goes out as a double, while an
        // unsigned 5 fails the test and is sent as an int64.
        if (value.is_number_unsigned() &&
            value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            parameter.value = value.get<double>();
        else if (value.is_number_integer())
            parameter.value = value.get<std::int64_t>();
        else if (value.is_number_float())
            parameter.value = value.get<double>();
        else if (value.is_boolean())
            parameter.value = std::string(value.get<bool>() ? "True" : "False");
        else if (value.is_string())
            parameter.value = TrackingRecordJson::LowerCased(value.get<std::string>());
        else
            parameter.value = TrackingRecordJson::LowerCased(value.dump());
        parameters.push_back(std::move(parameter));
    }
    return parameters;
}

// Runs once from StartUp and again at each change of the properties, sending the whole set every
// time. The texts are gathered first and sent in a second pass, so the fallback cohort goes
// through the same filter and naming as the rest.
void AnalyticsSdkManager::OnPlayerPropertiesUpdated() {
    // The properties describe the player: they go nowhere the player did not allow.
    if (!IPrivacyGate::CurrentChoices().analyticsStorage) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto properties = online ? online->UserPropertiesCache() : nullptr;
    engine::OrderedMap<std::string, std::optional<std::string>> texts;
    if (const auto objects = UserPropertiesExtensions::ToObjectDictionary(properties.get())) {
        for (const auto& [key, value] : *objects) {
            // This list drops a key only on an exact match; the list of ignored texts below drops
            // it when the text occurs anywhere in the key.
            if (std::find(invalidUserProperties.begin(), invalidUserProperties.end(), key) !=
                invalidUserProperties.end())
                continue;
            texts.insert_or_assign(key, TextOf(value));
        }
    }
    // "Cohort" can be missing because the player has no such property or because the list above
    // dropped it. The profile's cohort then takes its place, or no value without a profile. Either
    // way the service sees the name "cohort", since the table maps "Cohort" to it.
    if (!texts.contains("Cohort")) {
        const auto profile = online ? online->UserProfile() : nullptr;
        texts.insert_or_assign("cohort",
                               profile ? std::optional<std::string>(profile->cohort) : std::nullopt);
    }
    IAnalyticsKit& kit = Kits::Analytics();
    for (const auto& [key, value] : texts) {
        // The filter looks at the original key, before any renaming, so its texts must be written
        // to match the game's names and not the service's.
        const bool ignored = std::any_of(ignoredUserPropertyTexts.begin(), ignoredUserPropertyTexts.end(),
                                         [&key = key](std::string_view text) { return Contains(key, text); });
        if (ignored) continue;
        const auto mapped = userPropertyNameMapping.find(key);
        std::string name = mapped != userPropertyNameMapping.end() ? mapped->second : key;
        // The cut comes after the renaming, so the limit holds for the name actually sent. Keys
        // that agree in all the characters kept end up under one name.
        if (name.size() > MaxUserPropertyNameLength) name.resize(MaxUserPropertyNameLength);
        kit.SetUserProperty(name, value);
    }
}
