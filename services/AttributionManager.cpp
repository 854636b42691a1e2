/*
 * Brings up the attribution kit behind a chain of waits and turns its callbacks into state that
 * outlives the manager. StartUp hands the callbacks, the account id and the consent data to the
 * kit before starting it; ApplyConsent repeats the last two when the player's choices change. A
 * successful callback keeps the raw text, sends a record to TrackingManager and raises
 * CheckedConversionData, and GetAttributionSource later parses that text again. The flags and the
 * text are static, so a new instance in the same process finds them as they were.
 */
#include "services/AttributionManager.h"

#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Log.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/tracking/CenversionDataEvent.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/ConsentManager.h"
#include "services/TrackingManager.h"
#include "services/kits/Kits.h"

namespace {

// A value's text; none for a missing or null value (a null counts as missing).
std::optional<std::string> TextOf(const nlohmann::json& map, std::string_view key) {
    // Strings come back without quotes and other types as their JSON form, so the number 42 gives
    // the text 42. On a JSON value that is not an object find returns end(), and the result is
    // none.
    auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    return it->is_string() ? it->get<std::string>() : it->dump();
}

// A flag that is not a boolean reads false.
bool FlagOf(const nlohmann::json& map, std::string_view key) {
    // The text "true" also reads false, because it is a JSON string.
    auto it = map.find(key);
    return it != map.end() && it->is_boolean() && it->get<bool>();
}

IAttributionKit::ConsentData ConsentDataFor(IConsentFormKit::ConsentStatus status,
                                            std::optional<bool> answer) {
    IAttributionKit::ConsentData data;
    if (status != IConsentFormKit::ConsentStatus::Obtained &&
        status != IConsentFormKit::ConsentStatus::Required)
        return data;  // not subject to the regulation; the consents stay "not given"
    // An obtained consent carries the player's answer (a refusal refuses all three); a required one that was
    // not obtained refuses them.
    const bool consent = status == IConsentFormKit::ConsentStatus::Obtained && answer.value_or(true);
    data.isUserSubjectToGDPR = true;
    data.hasConsentForDataUsage = consent;
    data.hasConsentForAdsPersonalization = consent;
    data.hasConsentForAdStorage = consent;
    return data;
}

}  // namespace

// ApplyConsent is registered here and not in StartUp, which returns early when the kit already
// runs; a later instance in the process thus still passes on changed choices. Until the kit runs,
// ApplyConsent returns at once, so an early notice has no effect.
void AttributionManager::OnAwake() {
    IAttributionSource::SetInstance(this);
    IPrivacyGate::OnChoicesChanged.Register<&AttributionManager::ApplyConsent>(this);
    StartRoutine(StartUp());
}

void AttributionManager::ResetInstance() {
    IPrivacyGate::OnChoicesChanged.Unregister<&AttributionManager::ApplyConsent>(this);
}

// The registration was made with a raw this, so it has to be gone before the object is.
void AttributionManager::OnSingletonDestroy() {
    IPrivacyGate::OnChoicesChanged.Unregister<&AttributionManager::ApplyConsent>(this);
    IAttributionSource::ClearInstance(this);
}

// Static members outlive an instance, so a new manager alone would not bring back the unstarted
// state. The kit itself is not touched.
void AttributionManager::ResetProcessStateForTesting() {
    sdkInitialized_ = false;
    customerUserIdSet_ = false;
    sessionConversionData_.reset();
    CheckedConversionData = false;
}

engine::Routine AttributionManager::StartUp() {
    co_await engine::WaitUntil{[] {
        const TrackingManager* tracking = TrackingManager::instance();
        return tracking != nullptr && tracking->isInitialized();
    }};
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->UserProfile() != nullptr;
    }};
    // A kit started earlier in this process ends the routine here, without waiting for the gate.
    if (sdkInitialized_) co_return;
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    // Another instance may have started the kit while this one waited.
    if (sdkInitialized_) co_return;

    // No co_await stands between the last check and the raising of sdkInitialized_, so on the main
    // thread two waiting instances cannot both start the kit.
    IAttributionKit& kit = Kits::Attribution();
    kit.AddRequestResponseListener([](int code) {
        Kits::Attribution().Log("OnRequestResponse", " status code " + std::to_string(code));
    });
    kit.AddInAppResponseListener(
        [](int code) { Kits::Attribution().Log("OnInAppResponse", " status code " + std::to_string(code)); });
    const KitSettings& settings = Kits::Settings();
    IAttributionKit::ConversionCallbacks callbacks;
    // These are static functions: the answer may come after this instance is gone, and what it
    // brings is kept in static members.
    callbacks.onConversionDataSuccess = &AttributionManager::onConversionDataSuccess;
    callbacks.onConversionDataFail = &AttributionManager::onConversionDataFail;
    callbacks.onAppOpenAttribution = &AttributionManager::onAppOpenAttribution;
    callbacks.onAppOpenAttributionFailure = &AttributionManager::onAppOpenAttributionFailure;
    kit.Initialize(settings.attributionDevKey, settings.attributionAppId, std::move(callbacks));
    // The id, if allowed, and the consent data go in before StartSDK, so the kit has them when it
    // starts running.
    SetCustomerUserIdIfAllowed();
    kit.EnableTCFDataCollection(true);
    SetConsentData();
    // Raised before StartSDK, so code that runs during that call already sees the kit as started.
    sdkInitialized_ = true;
    kit.StartSDK();
}

// Sends the id at most once per process. A refusal or a missing profile leaves customerUserIdSet_
// false, so a later ApplyConsent can try again.
void AttributionManager::SetCustomerUserIdIfAllowed() {
    // The account id is data about the player for ad measurement: it goes only where the player allows it.
    if (customerUserIdSet_ || !IPrivacyGate::CurrentChoices().adUserData) return;
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto profile = online ? online->UserProfile() : nullptr;
    if (!profile) return;
    Kits::Attribution().SetCustomerUserId(profile->azure_id);
    customerUserIdSet_ = true;
}

// A missing ConsentManager counts as status Unknown.
void AttributionManager::SetConsentData() {
    const ConsentManager* consent = ConsentManager::instance();
    const IConsentFormKit::ConsentStatus status =
        consent ? consent->GetConsentStatus() : IConsentFormKit::ConsentStatus::Unknown;
    // Without a known status the kit gets no consent data at all.
    if (status != IConsentFormKit::ConsentStatus::Unknown)
        Kits::Attribution().SetConsentData(
            ConsentDataFor(status, consent ? consent->GetConsentAnswer() : std::nullopt));
}

void AttributionManager::ApplyConsent() {
    // Before the start the start-up reads the choices itself.
    if (!sdkInitialized_) return;
    // The consent data are sent again at every change. A player who refused at the start and
    // allows ad use later has the id sent from here.
    SetConsentData();
    SetCustomerUserIdIfAllowed();
}

// The raw text is stored before it is parsed. If the kit cannot turn it into a map, no record is
// sent, yet the request still counts as answered.
void AttributionManager::onConversionDataSuccess(const std::string& conversionData) {
    sessionConversionData_ = conversionData;
    IAttributionKit& kit = Kits::Attribution();
    kit.Log("onConversionDataSuccess", conversionData);
    if (const std::optional<nlohmann::json> map = kit.CallbackStringToMap(conversionData)) {
        auto record = std::make_shared<CenversionDataEvent>();
        record->is_first_launch = FlagOf(*map, "is_first_launch");
        record->af_status = TextOf(*map, "af_status");
        record->media_source = TextOf(*map, "media_source");
        record->adgroup_id = TextOf(*map, "adgroup_id");
        record->campaign = TextOf(*map, "campaign");
        record->campaign_id = TextOf(*map, "campaign_id");
        record->is_retargeting = FlagOf(*map, "is_retargeting");
        record->retargeting_conversion_type = TextOf(*map, "retargeting_conversion_type");
        // Without a TrackingManager the record is dropped, while the stored text still serves
        // GetAttributionSource.
        if (TrackingManager* tracking = TrackingManager::instance()) tracking->TrackConversionData(record);
    }
    CheckedConversionData = true;
}

// Leaves sessionConversionData_ as it was, so data from an earlier success stay readable.
void AttributionManager::onConversionDataFail(const std::string& error) {
    Kits::Attribution().Log("onConversionDataFail", error);
    engine::Log::Info("Attribution: no conversion data (" + error + ")");
    CheckedConversionData = true;
}

void AttributionManager::onAppOpenAttribution(const std::string& attributionData) {
    Kits::Attribution().Log("onAppOpenAttribution", attributionData);
}

void AttributionManager::onAppOpenAttributionFailure(const std::string& error) {
    Kits::Attribution().Log("onAppOpenAttributionFailure", error);
}

std::optional<std::string> AttributionManager::GetAttributionSource() const {
    if (!CheckedConversionData || !sessionConversionData_ || sessionConversionData_->empty())
        return std::nullopt;
    const std::optional<nlohmann::json> map =
        Kits::Attribution().CallbackStringToMap(*sessionConversionData_);
    if (!map) return std::nullopt;
    static constexpr std::array<std::string_view, 6> keys{"campaign",   "campaign_id", "media_source",
                                                          "adgroup_id", "adset",       "adset_id"};
    // The array order is the priority. With campaign null, campaign_id missing and media_source
    // "x", the result is x. An empty text counts as present and ends the search.
    for (std::string_view key : keys)
        if (std::optional<std::string> text = TextOf(*map, key)) return text;
    return std::nullopt;
}

void AttributionManager::TrackAttributionEvent(const std::string& name) {
    Kits::Attribution().SendEvent(name, {{"af_content_type", "unique"}});
}
