/*
 * Records a claimed career reward and writes its threshold, the player's points and the bundle
 * after the base ids, so the inherited ToJson covers them too.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// A career reward claimed.
class ClaimCareerRewardEvent : public EventObject {
public:
    std::int32_t reward_threshold = 0;
    std::int64_t player_career_points = 0;
    NullableText bundle_id;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        out["reward_threshold"] = reward_threshold;
        out["player_career_points"] = player_career_points;
        event_json::PutText(out, "bundle_id", bundle_id);
    }
};
