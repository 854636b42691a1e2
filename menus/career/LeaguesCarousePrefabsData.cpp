/*
 * Parses the carousel's template list from JSON into a map from league id to template address.
 * Parsing is all or nothing: one malformed entry rejects the whole document, while an empty list
 * is accepted and gives an empty map.
 */
#include "menus/career/LeaguesCarousePrefabsData.h"

#include <nlohmann/json.hpp>

std::optional<LeaguesCarousePrefabsData> LeaguesCarousePrefabsData::FromJson(const nlohmann::json& document,
                                                                             std::string& error) {
    const auto list = document.is_object() ? document.find("leaguesUiDataDict") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        error = "the carousel templates have no \"leaguesUiDataDict\" list";
        return std::nullopt;
    }
    LeaguesCarousePrefabsData data;
    for (const nlohmann::json& entry : *list) {
        // A non-object entry yields end() here, so it fails the same check as an entry with a
        // missing key.
        const auto id = entry.is_object() ? entry.find("leagueId") : entry.end();
        const auto prefab = entry.is_object() ? entry.find("uiPrefab") : entry.end();
        if (id == entry.end() || prefab == entry.end() || !id->is_string() || !prefab->is_string()) {
            // The entries read so far are dropped with the local data, so a caller never sees half
            // a list.
            error = "a carousel template entry needs a leagueId and a uiPrefab";
            return std::nullopt;
        }
        data.leaguesUiDataDict.insert(
            {id->get<std::string>(), LeagueCarouselAssetData{prefab->get<std::string>()}});
    }
    return data;
}
