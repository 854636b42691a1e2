#pragma once

#include "frame/tracking/EventObject.h"

// A tutorial step shown ("discovered") or done ("completed"), or one of the session's tutorial milestones.
class FTUEEvent : public EventObject {
public:
    NullableText ftue_step_id;
    NullableText state;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "ftue_step_id", ftue_step_id);
        event_json::PutText(out, "state", state);
    }
};
