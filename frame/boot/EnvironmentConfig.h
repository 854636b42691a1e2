#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frame/boot/ArenaData.h"

// The configuration asset of the arenas, in the order the scene transitions pick them by index (the first
// is the default, the second the tournaments' default, the third the intro match's). Shipped as
// content/environment/EnvironmentConfig.json:
// {"arenas": [{"arenaId", "displayName", "arenaAsset", "goalkeeperID", "banner" (sprite id, optional)}]}.
class EnvironmentConfig {
public:
    static constexpr std::string_view DefaultPath = "environment/EnvironmentConfig.json";

    std::vector<ArenaData> arenas;

    // The whole document or nothing: a missing or mistyped field, an entry without a scene address or an
    // empty list rejects it, with the reason in `error`.
    static std::optional<EnvironmentConfig> FromJson(const nlohmann::json& document, std::string& error);
    // Reads and parses a file; failures are logged and give nullopt.
    static std::optional<EnvironmentConfig> Load(const std::string& path);
    // The shipped asset below the content folder.
    static std::optional<EnvironmentConfig> LoadShipped();
};
