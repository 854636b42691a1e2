#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// The server accepted a new loadout: the selected items and each one's saved level (0 when unknown).
class LoadoutChangedEvent : public EventObject {
public:
    NullableText character_id;
    std::int32_t character_level = 0;
    NullableText football_id;
    std::int32_t football_level = 0;
    NullableText shoe_id;
    std::int32_t shoe_level = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "character_id", character_id);
        out["character_level"] = character_level;
        event_json::PutText(out, "football_id", football_id);
        out["football_level"] = football_level;
        event_json::PutText(out, "shoe_id", shoe_id);
        out["shoe_level"] = shoe_level;
    }
};
