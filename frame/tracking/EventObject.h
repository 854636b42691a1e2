#pragma once

#include <string>

// Stand-in until the analytics fan-out lands; it replaces this file with the full event base.
// The payload of every analytics event. Unset ids are filled from the cached profile when the event is added.
class EventObject {
public:
    virtual ~EventObject() = default;

    std::string user_id;
    std::string session_id;
};
