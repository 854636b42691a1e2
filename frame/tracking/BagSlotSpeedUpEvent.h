/*
 * Carries the parameters of one gem-paid bag unlock and writes them as JSON after the base ids.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// A bag unlocked with gems.
class BagSlotSpeedUpEvent : public EventObject {
public:
    NullableText bundle_id;
    std::int32_t gems_paid = 0;
    NullableText pending_state;  // "not_started", "in_progress" or "ready_to_open"
    std::int64_t pending_timer_seconds = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "bundle_id", bundle_id);
        // Numbers have no absent state: an unset one is written as 0, while an unset text is
        // written as null.
        out["gems_paid"] = gems_paid;
        event_json::PutText(out, "pending_state", pending_state);
        out["pending_timer_seconds"] = pending_timer_seconds;
    }
};
