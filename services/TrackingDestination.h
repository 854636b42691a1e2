#pragma once

#include <string>

#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"

// Stand-in until the analytics fan-out lands; it replaces this file with its destinations.
// One analytics service the tracking manager fans events out to.
class TrackingDestination {
public:
    virtual ~TrackingDestination() = default;

    virtual void SetUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& eventName, EventType eventType, const EventObject& data) = 0;
};
