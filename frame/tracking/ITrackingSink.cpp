/*
 * Keeps one global, non-owning pointer to the installed sink and forwards events through it; while
 * it is null, events are dropped.
 */
#include "frame/tracking/ITrackingSink.h"

#include <utility>

namespace {

ITrackingSink* g_sink = nullptr;

}  // namespace

ITrackingSink* ITrackingSink::Instance() {
    return g_sink;
}

void ITrackingSink::SetInstance(ITrackingSink* sink) {
    g_sink = sink;
}

void ITrackingSink::Send(const std::string& eventName, EventType eventType,
                         std::shared_ptr<EventObject> data) {
    if (ITrackingSink* sink = g_sink) sink->AddEvent(eventName, eventType, std::move(data));
}
