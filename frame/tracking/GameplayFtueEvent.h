/*
 * Adds the tutorial step, as a plain JSON number, after the fields that each event shares.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// The in-match tutorial left a step.
class GameplayFtueEvent : public EventObject {
public:
    std::int32_t step = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        out["step"] = step;
    }
};
