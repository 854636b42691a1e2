/*
 * Appends the events and user ids it is sent to public vectors in call order, so a test can read
 * them directly or through the counting and naming helpers.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frame/tracking/EventObject.h"
#include "frame/tracking/EventType.h"
#include "services/ITrackingDestination.h"

namespace test_support {

// An analytics destination that keeps what it is sent; it can be told to throw.
class RecordingDestination : public ITrackingDestination {
public:
    struct Seen {
        std::string name;
        EventType type;
        // Shared with the sender, not copied: a change to the object after the send shows in
        // Json(), which needs it non-null.
        std::shared_ptr<EventObject> data;

        // The record's JSON, for comparing whole records.
        nlohmann::ordered_json Json() const {
            nlohmann::ordered_json out = nlohmann::ordered_json::object();
            data->WriteJson(out);
            return out;
        }
    };

    bool throws = false;
    std::vector<Seen> events;
    std::vector<std::string> userIds;

    void AddEvent(const std::string& name, EventType type,
                  const std::shared_ptr<EventObject>& data) override {
        // Thrown before the push, so a failed send leaves no record.
        if (throws) throw std::runtime_error("destination down");
        events.push_back({name, type, data});
    }
    void SetUserId(const std::string& userId) override {
        if (throws) throw std::runtime_error("destination down");
        userIds.push_back(userId);
    }

    int Count(const std::string& name) const {
        int count = 0;
        // The comparison adds 1 or 0: after sends a, b, a, Count("a") is 2 and Names() gives a, b,
        // a.
        for (const Seen& event : events) count += event.name == name;
        return count;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& event : events) names.push_back(event.name);
        return names;
    }
};

}  // namespace test_support
