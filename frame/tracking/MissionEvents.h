#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// A mission task claimed.
class ClaimTaskEvent : public EventObject {
public:
    NullableText missionId;
    std::int32_t taskNumber = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "missionId", missionId);
        out["taskNumber"] = taskNumber;
    }
};

// A mission reward claimed. `taskNumber` is a text nobody fills: it always goes out as null.
class ClaimMissionEvent : public EventObject {
public:
    NullableText missionId;
    NullableText taskNumber;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "missionId", missionId);
        event_json::PutText(out, "taskNumber", taskNumber);
    }
};

// A battle-pass reward claimed.
class BattlePassEvent : public EventObject {
public:
    std::int32_t reward = 0;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        out["reward"] = reward;
    }
};
