#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"
#include "frame/tracking/ITrackingSink.h"
#include "online/AzureSdk.h"
#include "online/IOnlineSession.h"
#include "online/models/ProfileRecords.h"
#include "services/TrackingDestination.h"

// Stand-in until the analytics fan-out lands; it replaces this file with the real tracking manager.
// The analytics fan-out: every event goes to every registered destination. Holds the device id the login
// presents once its start routine has waited for the privacy checks.
class TrackingManager : public PersistentSingleton<TrackingManager>, public ITrackingSink {
public:
    // The device id; empty until the start routine's wait is over, and again after a reset.
    std::string userId;

    // A null payload becomes an empty one; unset ids come from the cached profile when there is one. A
    // destination that throws loses that event; the others still get it.
    void AddEvent(const std::string& eventName, EventType eventType,
                  std::shared_ptr<EventObject> data) override {
        if (!data) data = std::make_shared<EventObject>();
        if (const IOnlineSession* online = IOnlineSession::Instance()) {
            if (auto profile = online->UserProfile()) {
                if (data->user_id.empty()) data->user_id = profile->azure_id;
                if (data->session_id.empty()) data->session_id = profile->sessionProfile.sessionId;
            }
        }
        for (const std::shared_ptr<TrackingDestination>& destination : Destinations()) {
            try {
                destination->SendEvent(eventName, eventType, *data);
            } catch (const std::exception& e) {
                engine::Log::Warning("An analytics destination dropped the event '" + eventName +
                                     "': " + e.what());
            } catch (...) {
                engine::Log::Warning("An analytics destination dropped the event '" + eventName + "'");
            }
        }
    }

    // Every destination in order; one that throws does not keep the others from the id.
    void SetUserIdOnLogin(const std::string& id) {
        for (const std::shared_ptr<TrackingDestination>& destination : Destinations()) {
            try {
                destination->SetUserId(id);
            } catch (...) {
                engine::Log::Warning("An analytics destination refused the user id");
            }
        }
    }

    void RegisterDestination(std::shared_ptr<TrackingDestination> destination) {
        if (destination) destinations_.push_back(std::move(destination));
    }

protected:
    void OnAwake() override;
    void ResetInstance() override { userId.clear(); }
    void OnSingletonDestroy() override;

private:
    // A copy: a destination may register another while an event is on its way.
    std::vector<std::shared_ptr<TrackingDestination>> Destinations() const { return destinations_; }

    engine::Routine WaitForPrivacyChecks();

    std::vector<std::shared_ptr<TrackingDestination>> destinations_;
};
