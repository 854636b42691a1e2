/*
 * Sends milestone events once per account, judged by the sent list in the cached attribution
 * profile. Tracking an event checks that list, gives the name to the social, attribution and
 * analytics channels, and then starts the backend call that records the id. The career check turns
 * points into event ids and hands them to IUniqueEvents, where this object registers itself on
 * awake.
 */
#include "services/UniqueEventsTracker.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "frame/services/IPrivacyGate.h"
#include "frame/tracking/ITrackingSink.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "services/AttributionManager.h"
#include "services/SocialSdkManager.h"
#include "services/TrackingManager.h"

void UniqueEventsTracker::OnAwake() {
    IUniqueEvents::SetInstance(this);
    StartRoutine(StartUp());
}

void UniqueEventsTracker::OnSingletonDestroy() {
    IUniqueEvents::ClearInstance(this);
}

engine::Routine UniqueEventsTracker::StartUp() {
    co_await engine::WaitUntil{[] { return TrackingManager::exists(); }};
    co_await engine::WaitUntil{[] { return IPrivacyGate::IsOpen(); }};
}

std::string UniqueEventsTracker::EventName(Events event) {
    for (const auto& [member, name] : json::EnumNames<Events>::names)
        if (member == event) return std::string(name);
    // An id that matches no listed member still gets a usable name.
    return std::to_string(static_cast<std::int32_t>(event));
}

bool UniqueEventsTracker::TrackUniqueEvent(Events event) {
    IOnlineSession* online = IOnlineSession::Instance();
    const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
    if (!sdk || !sdk->attributionProfileCache()) return false;
    const std::vector<std::int32_t>& sent = sdk->attributionProfileCache()->attributionEventsSentList;
    if (std::find(sent.begin(), sent.end(), static_cast<std::int32_t>(event)) != sent.end()) return false;

    const std::string name = EventName(event);
    SocialSdkManager::TrackEvent(name);
    AttributionManager::TrackAttributionEvent(name);
    ITrackingSink::Send(name, EventType::attribution, nullptr);
    // Not awaited: the client puts the id in the sent list before the request, whatever its outcome.
    try {
        // The handlers catch what the call itself throws. The channels already have the event by
        // then, so the answer stays true.
        engine::Task<AsyncResponse<EmptyResultCommon>> recording = sdk->SendAttributionEventAsync(event);
        (void)recording;
    } catch (const std::exception& e) {
        engine::Log::Warning("The one-shot event '" + name + "' could not be recorded: " + e.what());
    } catch (...) {
        engine::Log::Warning("The one-shot event '" + name + "' could not be recorded");
    }
    return true;
}

void UniqueEventsTracker::CheckCareerThresholds() {
    const IOnlineSession* online = IOnlineSession::Instance();
    const auto profile = online ? online->GameProfile() : nullptr;
    if (!profile) return;
    const std::int64_t points = profile->arenaProfile.careerPoints;
    if (points > 200) return;
    // Event ids are 1000 plus the threshold. With 37 points, if Track answers false for 1010 and
    // true for 1020, the loop ends there and 1030 waits for a later check.
    for (std::int32_t threshold = 10; threshold <= 200; threshold += 10) {
        if (points < threshold) break;
        if (IUniqueEvents::Track(static_cast<Events>(1000 + threshold))) break;
    }
}
