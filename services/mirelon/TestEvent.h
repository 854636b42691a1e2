/*
 * Adds a map id and an experience amount to the common event record, writing the base class's
 * fields first and its own after them.
 */
#pragma once

#include <cstdint>

#include "frame/tracking/EventObject.h"

namespace Mirelon {

// The demo driver's event.
class TestEvent : public EventObject {
public:
    NullableText map_id;
    std::int32_t xp_gained = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "map_id", map_id);
        out["xp_gained"] = xp_gained;
    }
};

}  // namespace Mirelon
