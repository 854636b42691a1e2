#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/tasks/Task.h"
#include "frame/tracking/EventType.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/TrackingManager.h"

// Stand-in until the analytics fan-out lands; it replaces this file with the real tracker.
// One-shot attribution events: each is reported once per account, as the cached attribution profile's sent
// list tells. This platform has no social platform or attribution kit to tell, so the event goes to
// analytics and to the backend only.
class UniqueEventsTracker {
public:
    using Events = Online::Server::Models::AttributionProfile::Events;

    // False at once without a cached attribution profile (no login yet) or for an event already sent;
    // otherwise the event goes out and true comes back.
    static bool TrackUniqueEvent(Events event) {
        IOnlineSession* online = IOnlineSession::Instance();
        const std::shared_ptr<AzureSdk> sdk = online ? online->SDK() : nullptr;
        if (!sdk || !sdk->attributionProfileCache()) return false;
        const std::vector<std::int32_t>& sent = sdk->attributionProfileCache()->attributionEventsSentList;
        if (std::find(sent.begin(), sent.end(), static_cast<std::int32_t>(event)) != sent.end()) return false;

        const std::string name = NameOf(event);
        if (TrackingManager* tracking = TrackingManager::instance())
            tracking->AddEvent(name, EventType::attribution, nullptr);
        // Not awaited: the client puts the event in the sent list before the request, whatever its outcome.
        try {
            engine::Task<AsyncResponse<EmptyResultCommon>> recording = sdk->SendAttributionEventAsync(event);
            (void)recording;
        } catch (...) {
            engine::Log::Warning("The attribution event '" + name + "' could not be recorded");
        }
        return true;
    }

private:
    // Analytics knows the events by their member names; an unnamed one goes by its number.
    static std::string NameOf(Events event) {
        for (const auto& [member, name] : json::EnumNames<Events>::names)
            if (member == event) return std::string(name);
        return std::to_string(static_cast<std::int32_t>(event));
    }
};
