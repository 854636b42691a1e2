/*
 * Collects analytics events and passes them to the registered destinations, holding them back
 * until the privacy gate opens. Hub notifications arrive at the handlers, which build a record and
 * call AddEvent; that fills in the ids, then holds, drops or delivers the event. StartUp waits for
 * the gate, replays the held events and only then connects the hub listeners. Held events stay in
 * memory after the replay, so a destination that registers later receives them too. The consent
 * choice is read again at each delivery.
 */
#include "services/TrackingManager.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "frame/prefs/DeviceIdHelper.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/spine/GlobalCallbacks.h"
#include "frame/tracking/InterruptEvent.h"
#include "meta/progress/FTUEManager.h"
#include "online/IOnlineSession.h"
#include "services/kits/KitContent.h"
#include "services/kits/KitEventLog.h"

namespace {

// The handler is a template argument, so registering and unregistering name the same method and
// cannot drift apart.
template <auto Method, class Event>
void Link(Event& event, TrackingManager* manager, bool add) {
    if (add)
        event.template Register<Method>(manager);
    else
        event.template Unregister<Method>(manager);
}

}  // namespace

// Runs one unit of work and turns whatever it throws into a warning. Callers wrap each destination
// separately, so one failure does not stop the loop around it.
void TrackingManager::Safely(const std::string& what, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Warning("Analytics: " + what + " failed: " + e.what());
    } catch (...) {
        // Catches thrown values that do not derive from std::exception and so have no message to
        // log.
        engine::Log::Warning("Analytics: " + what + " failed");
    }
}

TrackingManager::TrackingManager()
    : heldEventsMax(static_cast<std::size_t>(KitContent::Shipped().trackingHeldEventsMax)) {}

// Read anew on each call and not cached, so a changed choice applies from the next event on.
bool TrackingManager::AnalyticsAllowed() {
    return IPrivacyGate::CurrentChoices().analyticsStorage;
}

// The sink is published before the start-up routine begins, so events raised while it waits
// already reach AddEvent and are held.
void TrackingManager::OnAwake() {
    ITrackingSink::SetInstance(this);
    const engine::Ref<TrackingManager> self(this);
    pauseListener_ = engine::Device::AddPauseListener([self](bool paused) {
        if (TrackingManager* manager = self.Get()) manager->OnApplicationPause(paused);
    });
    StartRoutine(StartUp());
}

// The first-resume flag is cleared, not set again, so a resume after the reset is reported. The
// pause listener stays registered; only OnSingletonDestroy removes it.
void TrackingManager::ResetInstance() {
    userId.clear();
    destinations_.clear();
    held_.clear();
    heldReleased_ = false;
    firstAppResume_ = false;
    shopOpen_ = false;
    RemoveHubListeners();
}

void TrackingManager::OnSingletonDestroy() {
    RemoveHubListeners();
    pauseListener_.Remove();
    // Clears the sink only if it is still this object, so that a successor's registration
    // survives.
    if (ITrackingSink::Instance() == this) ITrackingSink::SetInstance(nullptr);
}

engine::Routine TrackingManager::StartUp() {
    // Nothing is tracked about the player before the consent step.
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
    // The device id stays on the device: the glue that would send it asks the player's choices first.
    userId = DeviceIdHelper::GetDeviceId();
    // Set before the replay: a destination that registers while the loop runs is not in the loop's
    // copy, and this flag makes RegisterDestination replay to it instead.
    heldReleased_ = true;
    if (AnalyticsAllowed()) {
        for (const std::shared_ptr<ITrackingDestination>& destination : Destinations()) Replay(*destination);
    } else if (!held_.empty()) {
        engine::Log::Info("Analytics: the player's choices allow no analytics; dropped " +
                          std::to_string(held_.size()) + " events raised before the answer");
        held_.clear();
    }
    // Done even when analytics is refused; AddEvent then drops what the handlers produce.
    RegisterHubListeners();
}

// The limit is at least 1, so a setting of 0 still keeps the newest event. With a limit of 3, a
// fourth event pushes out the first.
void TrackingManager::Hold(HeldEvent event) {
    held_.push_back(std::move(event));
    while (held_.size() > std::max<std::size_t>(heldEventsMax, 1)) held_.pop_front();
}

void TrackingManager::Replay(ITrackingDestination& destination) {
    if (!AnalyticsAllowed()) {
        // Consent may have been withdrawn since the events were raised, so they are discarded here
        // and no later destination can receive them.
        held_.clear();
        return;
    }
    for (const HeldEvent& event : held_)
        Safely("the event '" + event.name + "'",
               [&] { destination.AddEvent(event.name, event.type, event.data); });
}

void TrackingManager::AddEvent(const std::string& eventName, EventType eventType,
                               std::shared_ptr<EventObject> data) {
    // The ids are filled in when the event is raised, and only where the caller left them unset.
    // Replay does not fill them again, so a held event keeps the ids it had at that moment.
    if (!data) data = std::make_shared<EventObject>();
    if (const IOnlineSession* online = IOnlineSession::Instance()) {
        if (const auto profile = online->UserProfile()) {
            if (!data->user_id) data->user_id = profile->azure_id;
            if (!data->session_id) data->session_id = profile->sessionProfile.sessionId;
        }
    }
    // The ids ride in every event: the kits' own log must never show them.
    if (data->user_id) KitEventLog::Conceal(*data->user_id);
    if (data->session_id) KitEventLog::Conceal(*data->session_id);
    // The gate is tested before the choice: until it opens the event is held, and afterwards a
    // refusal drops it for good.
    if (!IPrivacyGate::IsOpen()) {
        Hold({eventName, eventType, std::move(data)});
        return;
    }
    if (!AnalyticsAllowed()) return;
    for (const std::shared_ptr<ITrackingDestination>& destination : Destinations())
        Safely("the event '" + eventName + "'", [&] { destination->AddEvent(eventName, eventType, data); });
}

// A null or already registered destination is ignored, so a repeated call does not replay the held
// events twice. Before the release it is only added to the list, and StartUp does the replay.
void TrackingManager::RegisterDestination(std::shared_ptr<ITrackingDestination> destination) {
    if (!destination) return;
    if (std::find(destinations_.begin(), destinations_.end(), destination) != destinations_.end()) return;
    destinations_.push_back(destination);
    // What came before the answer reaches a destination that starts after it.
    if (heldReleased_ && !held_.empty()) Replay(*destination);
}

void TrackingManager::SetUserIdOnLogin(const std::string& id) {
    // Concealed before the consent check, so the id stays out of the kits' log even when it is not
    // sent.
    KitEventLog::Conceal(id);
    if (!AnalyticsAllowed()) return;
    for (const std::shared_ptr<ITrackingDestination>& destination : Destinations())
        Safely("setting the user id", [&] { destination->SetUserId(id); });
}

void TrackingManager::TrackConversionData(std::shared_ptr<CenversionDataEvent> record) {
    AddEvent("conversion_data", EventType::monetization, std::move(record));
}

// Only a resume consumes the first-resume flag; a pause is reported regardless. The sequence
// resume, pause, resume on a new manager gives one pause event and one resume event.
void TrackingManager::OnApplicationPause(bool paused) {
    if (paused) {
        AddEvent("app.pause.user", EventType::core_platform, std::make_shared<InterruptEvent>());
        return;
    }
    // The platforms raise a resume as the game starts; that one is not a return from the background.
    if (firstAppResume_) {
        firstAppResume_ = false;
        return;
    }
    AddEvent("app.resume.system", EventType::core_platform, std::make_shared<InterruptEvent>());
}

// The flag makes repeated calls harmless: a second registration would report each notification
// twice.
void TrackingManager::RegisterHubListeners() {
    if (hubListenersRegistered_) return;
    hubListenersRegistered_ = true;
    LinkHubListeners(true);
}

// Called from both the reset and the destruction; the second call finds the flag cleared and does
// nothing.
void TrackingManager::RemoveHubListeners() {
    if (!hubListenersRegistered_) return;
    hubListenersRegistered_ = false;
    LinkHubListeners(false);
}

// One list serves both directions, so a handler added here is also removed. Each line pairs a
// notification with the method that takes its arguments.
void TrackingManager::LinkHubListeners(bool add) {
    using G = GlobalCallbacks;
    Link<&TrackingManager::OnPanelOpened>(G::OnPanelOpened, this, add);
    Link<&TrackingManager::OnGameStarted>(G::OnGameStarted, this, add);
    Link<&TrackingManager::OnGameFinished>(G::OnGameFinished, this, add);
    Link<&TrackingManager::OnLeagueGameFinishedAndReceivedResults>(G::OnLeagueGameFinishedAndReceivedResults,
                                                                   this, add);
    Link<&TrackingManager::OnJoinedTournament>(G::OnJoinedTournament, this, add);
    Link<&TrackingManager::OnShopOpened>(G::OnShopOpened, this, add);
    Link<&TrackingManager::OnShopClosed>(G::OnShopClosed, this, add);
    Link<&TrackingManager::OnCharacterUpgraded>(G::OnCharacterUpgraded, this, add);
    Link<&TrackingManager::OnGearUpgraded>(G::OnGearUpgraded, this, add);
    Link<&TrackingManager::OnClaimCareerReward>(G::OnClaimCareerReward, this, add);
    Link<&TrackingManager::OnMessageClaimed>(G::OnMessageClaimed, this, add);
    // These three notifications go to the "Event" variants, which convert the application's
    // objects into the plain form before the event is built.
    Link<&TrackingManager::OnShopItemPurchasedFinishedEvent>(G::OnShopItemPurchasedFinished, this, add);
    Link<&TrackingManager::OnBundleItemsReceivedEvent>(G::OnBundleItemsReceived, this, add);
    Link<&TrackingManager::OnBagUnlockedWithCurrencyEvent>(G::OnBagUnlockedWithCurrency, this, add);
    // The tutorial events belong to FTUEManager rather than the global hub but follow the same
    // registration.
    Link<&TrackingManager::OnShowFtueStep>(FTUEManager::ShowFtueStepEvent, this, add);
    Link<&TrackingManager::OnShowFtueStepWithText>(FTUEManager::ShowFtueStepWithTextEvent, this, add);
    Link<&TrackingManager::OnStepCompleted>(FTUEManager::StepCompletedEvent, this, add);
    Link<&TrackingManager::OnGameplayFtueStep>(FTUEManager::GameplayFtueStepEvent, this, add);
}
