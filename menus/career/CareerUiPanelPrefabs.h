#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"

// The career ladder's templates per arena: its banner, the background of its unlocks column and the
// background of its rewards section. Shipped as content/ui/career/CareerUiPanelPrefabs.json:
// {"Prefabs": [{"careerId", "banner", "unlockBackground", "rewardBackground"}, ...]}.
struct ArenaPrefabs {
    std::string banner;
    std::string unlockBackground;
    std::string rewardBackground;
};

class CareerUiPanelPrefabs {
public:
    static constexpr const char* DefaultPath = "ui/career/CareerUiPanelPrefabs.json";

    engine::OrderedMap<std::string, ArenaPrefabs> Prefabs;

    // Empty for an unknown id.
    std::string GetBannerPrefab(const std::string& id) const;
    std::string GetLeftPanelPrefab(const std::string& id) const;
    std::string GetBackgroundPrefab(const std::string& id) const;

    static std::optional<CareerUiPanelPrefabs> FromJson(const nlohmann::json& document, std::string& error);
    // The shipped table; empty (logged) when it cannot be read.
    static CareerUiPanelPrefabs LoadShipped();
};
