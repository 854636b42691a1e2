/*
 * Serialises upgrades of characters and of gear. Both events share one block of cost, level and
 * stat fields, and each WriteJson writes the common event fields, then the id of what was
 * upgraded, then that block. The order of the calls sets the order of the keys in the ordered
 * output.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "frame/tracking/EventObject.h"

// What an upgrade cost and what it changed, shared by characters and gear.
struct UpgradeFields {
    std::int32_t upgrade_gold_cost = 0;
    std::int32_t upgrade_shard_cost = 0;
    std::int32_t original_level = 0;
    std::int32_t original_power = 0;
    std::int32_t original_accuracy = 0;
    std::int32_t original_curve = 0;
    std::int32_t upgraded_level = 0;
    std::int32_t upgraded_power = 0;
    std::int32_t upgraded_accuracy = 0;
    std::int32_t upgraded_curve = 0;

    // Levels and stats go out as values before and after, not as differences: a rise from level 3
    // to 4 is sent as original_level 3 and upgraded_level 4. Nothing is checked or derived here,
    // so the sender must fill both sides.
    void WriteUpgradeFields(nlohmann::ordered_json& out) const {
        out["upgrade_gold_cost"] = upgrade_gold_cost;
        out["upgrade_shard_cost"] = upgrade_shard_cost;
        out["original_level"] = original_level;
        out["original_power"] = original_power;
        out["original_accuracy"] = original_accuracy;
        out["original_curve"] = original_curve;
        out["upgraded_level"] = upgraded_level;
        out["upgraded_power"] = upgraded_power;
        out["upgraded_accuracy"] = upgraded_accuracy;
        out["upgraded_curve"] = upgraded_curve;
    }
};

class CharacterUpgradeEvent : public EventObject, public UpgradeFields {
public:
    NullableText character_id;

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "character_id", character_id);
        WriteUpgradeFields(out);
    }
};

class ItemUpgradeEvent : public EventObject, public UpgradeFields {
public:
    NullableText item_id;
    NullableText item_type;  // the gear type's member name, lower-cased

    void WriteJson(nlohmann::ordered_json& out) const override {
        EventObject::WriteJson(out);
        event_json::PutText(out, "item_id", item_id);
        event_json::PutText(out, "item_type", item_type);
        WriteUpgradeFields(out);
    }
};
