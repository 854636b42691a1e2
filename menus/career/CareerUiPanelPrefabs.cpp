/*
 * Reads a table of template names per arena from JSON and looks the names up by arena id.
 * LoadShipped finds and reads the file, FromJson checks and converts it, and the getters share one
 * lookup. A failed load ends in an error log and an empty table, so the getters then return empty
 * strings.
 */
#include "menus/career/CareerUiPanelPrefabs.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

// The member pointer picks which of the three names to return. An empty result can mean an unknown
// id or an entry without that name.
std::string Field(const engine::OrderedMap<std::string, ArenaPrefabs>& map, const std::string& id,
                  std::string ArenaPrefabs::*field) {
    auto found = map.find(id);
    return found == map.end() ? std::string() : found->second.*field;
}

}  // namespace

std::string CareerUiPanelPrefabs::GetBannerPrefab(const std::string& id) const {
    return Field(Prefabs, id, &ArenaPrefabs::banner);
}
std::string CareerUiPanelPrefabs::GetLeftPanelPrefab(const std::string& id) const {
    return Field(Prefabs, id, &ArenaPrefabs::unlockBackground);
}
std::string CareerUiPanelPrefabs::GetBackgroundPrefab(const std::string& id) const {
    return Field(Prefabs, id, &ArenaPrefabs::rewardBackground);
}

std::optional<CareerUiPanelPrefabs> CareerUiPanelPrefabs::FromJson(const nlohmann::json& document,
                                                                   std::string& error) {
    const auto list = document.is_object() ? document.find("Prefabs") : document.end();
    if (!document.is_object() || list == document.end() || !list->is_array()) {
        error = "no \"Prefabs\" list";
        return std::nullopt;
    }
    CareerUiPanelPrefabs table;
    for (const nlohmann::json& entry : *list) {
        // One entry without a text careerId refuses the whole table, including the entries read
        // before it.
        if (!entry.is_object() || !entry.contains("careerId") || !entry["careerId"].is_string()) {
            error = "an entry without a careerId";
            return std::nullopt;
        }
        // A missing or non-text name becomes an empty string, so the entry itself is still
        // accepted.
        const auto text = [&](const char* key) {
            auto found = entry.find(key);
            return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        table.Prefabs.insert(
            {entry["careerId"].get<std::string>(),
             ArenaPrefabs{text("banner"), text("unlockBackground"), text("rewardBackground")}});
    }
    return table;
}

CareerUiPanelPrefabs CareerUiPanelPrefabs::LoadShipped() {
    const std::string path = ContentPaths::Resolve(DefaultPath);
    const std::optional<std::string> text = path.empty() ? std::nullopt : engine::Files::ReadAllText(path);
    // The false turns off parse exceptions: malformed text gives a discarded value, which is not
    // an object and so is refused by FromJson.
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    std::string error = text ? "" : "cannot be read";
    std::optional<CareerUiPanelPrefabs> table;
    // Skipped when the file could not be read, so that the log keeps that reason.
    if (error.empty()) table = FromJson(document, error);
    if (!table) {
        engine::Log::Error(std::string("Career templates ") + DefaultPath + " refused: " + error);
        return {};
    }
    return *table;
}
