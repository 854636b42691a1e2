#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// A text parameter that may be absent: the event stream keeps it as null, the mobile destination drops it.
using NullableText = std::optional<std::string>;

// The payload of every analytics event: its public fields are the event's parameters. The two ids are null
// when the record is built; the fan-out fills them from the cached profile. Records derive from this class
// and add their fields; WriteJson writes the base fields first, then each record's own in declared order.
class EventObject {
public:
    EventObject() = default;
    EventObject(const EventObject&) = default;
    EventObject& operator=(const EventObject&) = default;
    virtual ~EventObject() = default;

    NullableText user_id;
    NullableText session_id;

    // Every field of the record's actual class, null texts as null, in declared order.
    virtual void WriteJson(nlohmann::ordered_json& out) const;
    // The same as one line of JSON text.
    std::string ToJson() const;
};

// Writers the records share, so that every record spells its values the same way.
namespace event_json {

void PutText(nlohmann::ordered_json& out, const char* key, const NullableText& value);
// A single-precision value written with the digits that read back as the same float (0.1f as 0.1).
void PutFloat(nlohmann::ordered_json& out, const char* key, float value);

}  // namespace event_json
