/*
 * Holds the attribution result as flags and optional texts, and writes each under its field name
 * after the base ids.
 */
#pragma once

#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// What the attribution service said about where the install came from.
class CenversionDataEvent : public EventObject {
public:
    bool is_first_launch = false;
    NullableText af_status;
    NullableText media_source;
    NullableText adgroup_id;
    NullableText campaign;
    NullableText campaign_id;
    bool is_retargeting = false;
    NullableText retargeting_conversion_type;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        // The flags are plain bools, so one that was never set is written as false, just like a
        // reported false; the texts keep that difference by writing null.
        out["is_first_launch"] = is_first_launch;
        event_json::PutText(out, "af_status", af_status);
        event_json::PutText(out, "media_source", media_source);
        event_json::PutText(out, "adgroup_id", adgroup_id);
        event_json::PutText(out, "campaign", campaign);
        event_json::PutText(out, "campaign_id", campaign_id);
        out["is_retargeting"] = is_retargeting;
        event_json::PutText(out, "retargeting_conversion_type", retargeting_conversion_type);
    }
};
