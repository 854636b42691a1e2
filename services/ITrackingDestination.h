#pragma once

#include <memory>
#include <string>

#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"

// One analytics service the tracking manager fans events out to; it shapes the parameters its own way.
// Registered with the manager once it has started.
class ITrackingDestination {
public:
    virtual ~ITrackingDestination() = default;

    // `data` is never null: the manager passes a plain record when the caller gave none. Every destination
    // gets the same record.
    virtual void AddEvent(const std::string& name, EventType type,
                          const std::shared_ptr<EventObject>& data) = 0;
    // The account id after login.
    virtual void SetUserId(const std::string& userId) = 0;
};
