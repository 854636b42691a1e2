#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "services/ITrackingDestination.h"

// The tracking manager holds its destinations as shared objects, but the destinations are managers (scene
// components): each registers through a link that forwards to it while it lives and drops the calls once
// it has gone, so a destroyed manager is never called.
template <class T>
class TrackingDestinationLink : public ITrackingDestination {
public:
    explicit TrackingDestinationLink(T* destination) : destination_(destination) {}

    void AddEvent(const std::string& name, EventType type,
                  const std::shared_ptr<EventObject>& data) override {
        if (T* destination = destination_.Get()) destination->AddEvent(name, type, data);
    }
    void SetUserId(const std::string& userId) override {
        if (T* destination = destination_.Get()) destination->SetUserId(userId);
    }

private:
    engine::Ref<T> destination_;
};
