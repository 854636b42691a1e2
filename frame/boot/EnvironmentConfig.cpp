/*
 * Turns the arena configuration from JSON text into an EnvironmentConfig, all or nothing.
 * LoadShipped resolves the default path and hands it to Load, which reads and parses the file and
 * passes the document to FromJson; FromJson checks the entries one by one through ReadText. A
 * single error string travels down these calls: the step that rejects the document fills it, and
 * Load logs it with the path. The arenas keep the order of the JSON list, because other code picks
 * them by index.
 */
#include "frame/boot/EnvironmentConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "frame/spine/ContentPaths.h"

namespace {

// Copies one text field into `out`. An absent optional key succeeds and leaves `out` as it was,
// but a key that is present must hold a string even when optional, so "banner": null is refused.
// The index in the message counts from 0: the second entry is reported as "arena 1".
bool ReadText(const nlohmann::json& entry, const char* key, bool required, std::string& out,
              std::string& error, std::size_t index) {
    const auto it = entry.find(key);
    if (it == entry.end()) {
        if (!required) return true;
        error = "arena " + std::to_string(index) + " has no \"" + key + "\"";
        return false;
    }
    if (!it->is_string()) {
        error = "arena " + std::to_string(index) + ": \"" + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<EnvironmentConfig> EnvironmentConfig::FromJson(const nlohmann::json& document,
                                                             std::string& error) {
    if (!document.is_object()) {
        error = "the environment configuration is not an object";
        return std::nullopt;
    }
    const auto list = document.find("arenas");
    if (list == document.end() || !list->is_array() || list->empty()) {
        error = "the environment configuration lists no arenas";
        return std::nullopt;
    }
    EnvironmentConfig config;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        if (!entry.is_object()) {
            error = "arena " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        ArenaData arena;
        // The || chain stops at the first field that fails, so `error` describes that field and no
        // later call overwrites it.
        if (!ReadText(entry, "arenaId", true, arena.arenaId, error, i) ||
            !ReadText(entry, "displayName", true, arena.displayName, error, i) ||
            !ReadText(entry, "arenaAsset", true, arena.arenaAsset, error, i) ||
            !ReadText(entry, "goalkeeperID", false, arena.goalkeeperID, error, i) ||
            !ReadText(entry, "banner", false, arena.banner.id, error, i))
            return std::nullopt;
        // ReadText accepts an empty string, so a present but blank scene address has to be caught
        // separately.
        if (arena.arenaAsset.empty()) {
            error = "arena " + std::to_string(i) + " names no scene";
            return std::nullopt;
        }
        config.arenas.push_back(std::move(arena));
    }
    return config;
}

std::optional<EnvironmentConfig> EnvironmentConfig::Load(const std::string& path) {
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        engine::Log::Error("EnvironmentConfig: cannot read " + path);
        return std::nullopt;
    }
    // With exceptions switched off, malformed text comes back as a discarded value, which the next
    // line turns into an error.
    const nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    std::string error = document.is_discarded() ? "not JSON" : "";
    std::optional<EnvironmentConfig> config;
    // An empty `error` doubles as the sign that parsing worked; FromJson runs only then.
    if (error.empty()) config = FromJson(document, error);
    if (!config) engine::Log::Error("EnvironmentConfig: " + path + " refused: " + error);
    return config;
}

std::optional<EnvironmentConfig> EnvironmentConfig::LoadShipped() {
    const std::string path = ContentPaths::Resolve(DefaultPath);
    if (path.empty()) return std::nullopt;
    return Load(path);
}
