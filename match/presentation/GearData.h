#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"

// Data asset: gear ids to the catalogue addresses of their models (the ball's look in the menus and in
// the match, the shoe's). As JSON: {"GearItems": [{"id": .., "gearPreview": address}]}.
class GearData {
public:
    struct GearDataEntry {
        std::string gearPreview;

        const std::string& GearPreview() const { return gearPreview; }
    };

    static constexpr const char* DefaultPath = "models/GearData.json";

    engine::OrderedMap<std::string, GearDataEntry> GearItems;

    // The whole asset or nothing, the reason in `error`. An id listed twice is refused.
    static std::optional<GearData> FromJson(const nlohmann::json& document, std::string& error);
    // The shipped asset (content/models/GearData.json); a refusal is logged.
    static std::optional<GearData> LoadShipped(std::string& error);
};
