#pragma once

#include "frame/tracking/EventObject.h"

// An inbox message claimed.
class InboxClaimMessageEvent : public EventObject {
public:
    NullableText message_id;
    NullableText message_type;  // lower-cased
    NullableText reward;        // the first attachment, null without one

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "message_id", message_id);
        event_json::PutText(out, "message_type", message_type);
        event_json::PutText(out, "reward", reward);
    }
};
