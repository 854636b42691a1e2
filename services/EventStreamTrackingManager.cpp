/*
 * Sends events and the player's identity to the event-stream kit, as far as the choices allow
 * analytics storage. StartUp waits in turn for the privacy gate, the tracker, consent, the push
 * service, the profile and the game config, then identifies the player, replays the queue and
 * starts listening for property changes. AddEvent queues while the kit has no client and sends
 * directly afterwards. ApplyChoices opts the running kit in or out and empties the queue on a
 * refusal.
 */
#include "services/EventStreamTrackingManager.h"

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Log.h"
#include "engine/text/DateTime.h"
#include "frame/services/IPrivacyGate.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/ProfileHelpers/CharactersProfileExtensions.h"
#include "online/UserPropertiesExtensions.h"
#include "online/models/GameConfigRecords.h"
#include "online/models/ProfileRecords.h"
#include "services/PushServiceManager.h"
#include "services/TrackingDestinationLink.h"
#include "services/TrackingManager.h"
#include "services/TrackingRecordJson.h"
#include "services/kits/Kits.h"

namespace {

// ISO 8601 with all seven fraction digits, the round-trip form.
std::string RoundTripText(engine::DateTime value) {
    // The fraction is taken off before formatting, so the text ends its time part at whole seconds
    // and the digits can be inserted there.
    const std::int64_t fraction = value.Ticks() % engine::TimeSpan::TicksPerSecond;
    std::string text = value.AddTicks(-fraction).ToIso8601();
    std::string digits = std::to_string(fraction);
    // A fraction below one second has at most seven digits, so the count cannot go below zero. A
    // fraction of 45 ticks becomes 0000045, and the seconds 05 become 05.0000045.
    digits.insert(0, 7 - digits.size(), '0');
    constexpr std::size_t kSeconds = 19;  // "yyyy-MM-ddTHH:mm:ss"
    // The min keeps insert within the text, since a position past the end would throw.
    text.insert(std::min(kSeconds, text.size()), "." + digits);
    return text;
}

// The raw pointer does not keep the profile alive, so callers must not hold it across a co_await.
const Online::Server::Models::UserProfile* Profile() {
    const IOnlineSession* online = IOnlineSession::Instance();
    return online ? online->UserProfile().get() : nullptr;
}

}  // namespace

// Values already set win, and empty ones take the kit settings. This comes before StartUp, which
// passes these fields to the kit.
void EventStreamTrackingManager::OnAwake() {
    const KitSettings& settings = Kits::Settings();
    if (writeKey.empty()) writeKey = settings.eventStreamWriteKey;
    if (dataPlaneUrl.empty()) dataPlaneUrl = settings.eventStreamDataPlaneUrl;
    if (controlPlaneUrl.empty()) controlPlaneUrl = settings.eventStreamControlPlaneUrl;
    if (pushIntegrationName.empty()) pushIntegrationName = settings.eventStreamPushIntegration;
    StartRoutine(StartUp());
}

void EventStreamTrackingManager::ResetInstance() {
    propertiesListener_.Remove();
    IPrivacyGate::OnChoicesChanged.Unregister<&EventStreamTrackingManager::ApplyChoices>(this);
    // Until StartUp has identified the player again, ApplyChoices must not do so.
    identityEventSent_ = false;
}

void EventStreamTrackingManager::OnSingletonDestroy() {
    propertiesListener_.Remove();
    IPrivacyGate::OnChoicesChanged.Unregister<&EventStreamTrackingManager::ApplyChoices>(this);
}

IEventStreamKit::Configuration EventStreamTrackingManager::KitConfiguration() const {
    IEventStreamKit::Configuration configuration;
    configuration.dataPlaneUrl = dataPlaneUrl;
    configuration.controlPlaneUrl = controlPlaneUrl;
    configuration.sleepTimeOut = 10.0;
    configuration.gzip = true;
    configuration.dbCountThreshold = 10000;
    // Screens are sent explicitly by AddEvent through kit.Screen.
    configuration.recordScreenViews = false;
    configuration.logLevel = IEventStreamKit::LogLevel::Error;
    configuration.trackLifecycleEvents = true;
    return configuration;
}

// Read afresh on each call, so a withdrawn consent already holds for the next event.
bool EventStreamTrackingManager::Allowed() {
    return IPrivacyGate::CurrentChoices().analyticsStorage;
}

void EventStreamTrackingManager::ApplyChoices() {
    const bool allowed = Allowed();
    // Events queued before a refusal are dropped for good; a later consent does not bring them
    // back.
    if (!allowed) queuedEvents_.clear();
    // A kit that never started has nothing to stop; the start-up waits for the player's consent.
    if (!sdkInitialized_) return;
    Kits::EventStream().SetOptOut(!allowed);
    // Back in after an opt-out: the kit starts afresh and must learn who plays.
    if (allowed && identityEventSent_) Identify(false);
}

engine::Routine EventStreamTrackingManager::StartUp() {
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    // A choice made before this point needs no notice, because the routine reads Allowed itself
    // further down.
    IPrivacyGate::OnChoicesChanged.Register<&EventStreamTrackingManager::ApplyChoices>(this);
    co_await engine::WaitUntil{[] { return TrackingManager::exists(); }};
    // Registered before consent is known. Until then AddEvent discards what arrives, and after
    // that it queues until the kit has a client.
    if (TrackingManager* tracking = TrackingManager::instance())
        tracking->RegisterDestination(
            std::make_shared<TrackingDestinationLink<EventStreamTrackingManager>>(this));
    // The kit learns the device and the player only with the player's consent.
    co_await engine::WaitUntil{[] { return Allowed(); }};
    if (!sdkInitialized_) {
        co_await engine::WaitUntil{[] {
            const TrackingManager* tracking = TrackingManager::instance();
            return tracking != nullptr && tracking->isInitialized();
        }};
        IEventStreamKit& kit = Kits::EventStream();
        // The anonymous id and the device token are put in before Initialize, so they are there
        // when the kit starts.
        if (const TrackingManager* tracking = TrackingManager::instance())
            kit.PutAnonymousId(tracking->userId);
        co_await engine::WaitUntil{[] {
            const PushServiceManager* push = PushServiceManager::instance();
            return push != nullptr && push->IsInitialized();
        }};
        if (const PushServiceManager* push = PushServiceManager::instance();
            push != nullptr && push->PushNotificationToken() && !push->PushNotificationToken()->empty())
            kit.PutDeviceToken(*push->PushNotificationToken());
        engine::Task<> started = kit.Initialize(writeKey, KitConfiguration());
        co_await started;
        if (!started.IsCompletedSuccessfully())
            engine::Log::Warning("Event stream: the kit did not start (" + started.ErrorMessage() +
                                 "); events stay queued");
        // Set after a failed start too. AddEvent tests HasClient and not this flag, which is why
        // events then stay in the queue.
        sdkInitialized_ = true;
    }
    co_await engine::WaitUntil{[] { return Profile() != nullptr; }};
    const auto* profile = Profile();
    // Copied out before the next wait, as the profile pointer may not outlive it.
    const bool isNewUser = profile != nullptr && profile->gameProfile && profile->gameProfile->isNewUser;
    // DefaultTraits needs the game config to work out the unlocked characters.
    co_await engine::WaitUntil{[] {
        const IOnlineSession* online = IOnlineSession::Instance();
        return online != nullptr && online->GameConfig() != nullptr;
    }};
    Identify(isNewUser);
    // The queue is swapped out first, because AddEvent pushes to queuedEvents_ again when the kit
    // has no client, and that would invalidate a loop over the member.
    std::vector<QueuedEventData> queued = std::exchange(queuedEvents_, {});
    for (const QueuedEventData& event : queued) AddEvent(event.name, event.type, event.eventDataObject);
    if (const IOnlineSession* online = IOnlineSession::Instance())
        propertiesListener_.Listen<&EventStreamTrackingManager::OnPlayerPropertiesUpdated>(online->SDK(),
                                                                                           this);
    identityEventSent_ = true;
}

// Sends the full set of traits, not just what changed. StartUp passes true for a new user; the
// calls after a choice or property change pass false and leave createdAt out.
void EventStreamTrackingManager::Identify(bool withCreatedAt) {
    const auto* profile = Profile();
    if (profile == nullptr) return;
    nlohmann::ordered_json traits = nlohmann::ordered_json::object();
    if (withCreatedAt) traits["createdAt"] = RoundTripText(profile->creationDateDt);
    nlohmann::ordered_json defaults = DefaultTraits();
    // Copied after createdAt, so a default trait with the same key would replace it.
    for (auto& [key, value] : defaults.items()) traits[key] = std::move(value);
    Kits::EventStream().Identify(profile->azure_id, traits, PushIntegrationOptions());
}

nlohmann::ordered_json EventStreamTrackingManager::DefaultTraits() const {
    nlohmann::ordered_json traits = nlohmann::ordered_json::object();
    const IOnlineSession* online = IOnlineSession::Instance();
    if (online == nullptr) return traits;
    const auto properties = online->UserPropertiesCache();
    if (const auto objects = UserPropertiesExtensions::ToObjectDictionary(properties.get())) {
        // Each value keeps its own type in the JSON, so a number is not turned into text. The
        // capture names key anew because a structured binding could not be captured directly
        // before C++20.
        for (const auto& [key, value] : *objects)
            std::visit([&traits, &key = key](const auto& v) { traits[key] = v; }, value);
    }
    const auto game = online->GameProfile();
    const auto config = online->GameConfig();
    if (const auto unlocked = CharactersProfileExtensions::GetUnlockedCharacterIds(game.get(), config.get());
        unlocked && !unlocked->empty()) {
        std::string joined;
        // The ids "a" and "b" give "a,b". With none unlocked the trait is left out altogether.
        for (const std::string& id : *unlocked) joined += (joined.empty() ? "" : ",") + id;
        traits["UnlockedCharacters"] = joined;
    }
    return traits;
}

// Built anew for each event and identity, so a push token that arrives late is included from the
// next call on. Without both the token and the push service's user id the options stay empty.
IEventStreamKit::Options EventStreamTrackingManager::PushIntegrationOptions() const {
    IEventStreamKit::Options options;
    const PushServiceManager* push = PushServiceManager::instance();
    if (push == nullptr) return options;
    const auto& token = push->PushNotificationToken();
    const auto& serviceUserId = push->PushServiceUserId();
    if (!token || token->empty() || !serviceUserId || serviceUserId->empty()) return options;
    options.PutIntegration(pushIntegrationName,
                           {{"deviceType", 1}, {"identifier", *serviceUserId}, {"token", *token}});
    return options;
}

void EventStreamTrackingManager::AddEvent(const std::string& name, EventType type,
                                          const std::shared_ptr<EventObject>& data) {
    if (!Allowed()) return;
    IEventStreamKit& kit = Kits::EventStream();
    // Queued before the name test below, so the two app events may enter the queue and are dropped
    // on replay.
    if (!kit.HasClient()) {
        queuedEvents_.push_back({name, data, type});
        return;
    }
    if (name == "app.resume.system" || name == "app.pause.user") return;
    const IEventStreamKit::Options options = PushIntegrationOptions();
    nlohmann::ordered_json properties =
        data ? TrackingRecordJson::ReadLowerCased(*data) : nlohmann::ordered_json::object();
    // Setting a key on a JSON array or text would throw, so anything but an object is replaced by
    // an empty one.
    if (!properties.is_object()) properties = nlohmann::ordered_json::object();
    // Written after the record's fields, so it wins over a field of the same name.
    properties["event_type"] = EventTypeName(type);
    if (type == EventType::screen)
        kit.Screen(name, properties, options);
    else
        kit.Track(name, properties, options);
}

void EventStreamTrackingManager::OnPlayerPropertiesUpdated() {
    // Skipping loses nothing lasting, because Identify reads the property cache anew whenever it
    // runs.
    if (!Allowed() || !Kits::EventStream().HasClient()) return;
    Identify(false);
}
