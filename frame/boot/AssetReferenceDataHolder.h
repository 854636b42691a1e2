#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/core/OrderedMap.h"

// A configuration asset naming a set of screen templates by content address, in order. As data it is
// {"assetReferenceDictionary": [{"name": "...", "address": "..."}, ...]}: a list, so the order survives JSON.
class AssetReferenceDataHolder {
public:
    engine::OrderedMap<std::string, std::string> assetReferenceDictionary;

    // The whole document or nothing; the reason in `error`. A name listed twice keeps its first address.
    static std::optional<AssetReferenceDataHolder> FromJson(const nlohmann::json& document,
                                                            std::string& error);
};
