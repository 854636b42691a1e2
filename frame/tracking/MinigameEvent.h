#pragma once

#include "frame/tracking/EventObject.h"

// A daily-challenge minigame started, won or lost. `status` (the payment) is only known at the start.
class MinigameEvent : public EventObject {
public:
    NullableText type;  // the game mode's member name
    NullableText tier;  // the minigame tier's member name
    NullableText status;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "type", type);
        event_json::PutText(out, "tier", tier);
        event_json::PutText(out, "status", status);
    }
};
