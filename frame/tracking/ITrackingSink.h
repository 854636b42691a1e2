#pragma once

#include <memory>
#include <string>

#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"

// Where analytics events go. The tracking manager (services/, above every caller) installs itself while it
// lives, so the match, the minigames and the managers report events without depending on it; with nothing
// installed an event is dropped, as when the tracking manager does not exist. Main thread only.
class ITrackingSink {
public:
    virtual ~ITrackingSink() = default;

    // One event to every destination; a null payload counts as an empty one.
    virtual void AddEvent(const std::string& eventName, EventType eventType,
                          std::shared_ptr<EventObject> data) = 0;

    // Null when nobody installed a sink.
    static ITrackingSink* Instance();
    // Installs the sink (null clears). The caller keeps ownership and must clear the slot before it dies.
    static void SetInstance(ITrackingSink* sink);
    // Sends through the installed sink, or drops the event when there is none.
    static void Send(const std::string& eventName, EventType eventType, std::shared_ptr<EventObject> data);

protected:
    ITrackingSink() = default;
    ITrackingSink(const ITrackingSink&) = default;
    ITrackingSink& operator=(const ITrackingSink&) = default;
};
