#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "services/ITrackingDestination.h"
#include "services/UserPropertiesListener.h"
#include "services/kits/IEventStreamKit.h"

// The event-stream destination. Once the privacy checks are done and the push glue has started, it starts
// the kit (once per process) with the device id as anonymous id, identifies the player by the account id
// with the user properties as traits, and sends each event as a track call (a screen event as a screen call)
// whose properties are the record's fields, lower-cased, with "event_type". Events that come before the
// kit has a client wait in a queue and are replayed after the first identify; a queued pause or resume is
// then dropped, as every pause and resume is. Every call carries the player's push ids as an integration
// entry when the push glue holds both.
//
// All of it waits for the player's consent to analytics: without it the kit is not started (nor given the
// device id), events are dropped rather than queued, and a consent withdrawn later opts the kit out and
// empties the queue; a consent given later starts the kit then. Main thread only.
class EventStreamTrackingManager : public PersistentSingleton<EventStreamTrackingManager>,
                                   public ITrackingDestination {
public:
    struct QueuedEventData {
        std::string name;
        std::shared_ptr<EventObject> eventDataObject;
        EventType type;
    };

    // Scene data; the settings' unless the scene says otherwise.
    std::string writeKey;
    std::string dataPlaneUrl;
    std::string controlPlaneUrl;
    std::string pushIntegrationName;

    void AddEvent(const std::string& name, EventType type, const std::shared_ptr<EventObject>& data) override;
    // Nothing: the identify carries the account id.
    void SetUserId(const std::string&) override {}
    // Identifies again with the new traits once the kit has a client.
    void OnPlayerPropertiesUpdated();
    // Follows the player's choices: opts the kit out (and drops the queue) without consent to analytics.
    void ApplyChoices();

    bool IdentityEventSent() const { return identityEventSent_; }
    const std::vector<QueuedEventData>& queuedEvents() const { return queuedEvents_; }
    // The kit's configuration as this game fixes it.
    IEventStreamKit::Configuration KitConfiguration() const;

    // The kit has been started in this process.
    static bool SdkInitialized() { return sdkInitialized_; }
    static void ResetProcessStateForTesting() { sdkInitialized_ = false; }

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine StartUp();
    static bool Allowed();
    void Identify(bool withCreatedAt);
    // The traits every identify carries: the user properties, then the unlocked characters.
    nlohmann::ordered_json DefaultTraits() const;
    IEventStreamKit::Options PushIntegrationOptions() const;

    static inline bool sdkInitialized_ = false;

    std::vector<QueuedEventData> queuedEvents_;
    bool identityEventSent_ = false;
    UserPropertiesListener propertiesListener_;
};
