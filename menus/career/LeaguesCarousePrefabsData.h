#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"

// One league's card in the carousel: the catalogue address of its template.
struct LeagueCarouselAssetData {
    std::string uiPrefab;
    const std::string& UiPrefab() const { return uiPrefab; }
};

// The carousel's card templates by league id, a data asset of the content bundles:
// {"leaguesUiDataDict": [{"leagueId": "...", "uiPrefab": "<address>"}, ...]}: a list, so the stored order
// survives JSON.
struct LeaguesCarousePrefabsData {
    engine::OrderedMap<std::string, LeagueCarouselAssetData> leaguesUiDataDict;

    // Nullopt with the reason in `error` when the document is not of that shape.
    static std::optional<LeaguesCarousePrefabsData> FromJson(const nlohmann::json& document,
                                                             std::string& error);
};
