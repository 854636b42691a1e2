/*
 * Turns curve JSON text into a name-to-curve table and answers lookups in it. Load reads the file
 * and hands its text to FromJson, which fills a local table and returns it only once the last
 * entry has passed, so a caller gets a complete table or an empty optional with a reason. Pointers
 * from Find refer into the table's own map and must not outlive the table.
 */
#include "match/config/MatchCurves.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/Files.h"
#include "frame/coroutines/AnimationCurveHolder.h"

std::optional<MatchCurves> MatchCurves::FromJson(const std::string& text, std::string source,
                                                 std::string& error) {
    // The false argument turns parse exceptions off: malformed text comes back as a discarded
    // value, which the next test catches.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object() || !document.contains("curves") ||
        !document["curves"].is_array()) {
        error = source + ": not a curve file";
        return std::nullopt;
    }
    MatchCurves table;
    table.source_ = std::move(source);
    const nlohmann::json& list = document["curves"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // Entries count from 0, so a fault in the second one is reported as "curve 1".
        const std::string where = table.source_ + ": curve " + std::to_string(i);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get_ref<const std::string&>().empty()) {
            error = where + " has no name";
            return std::nullopt;
        }
        const std::string& name = entry["name"].get_ref<const std::string&>();
        std::vector<engine::Keyframe> keys;
        if (!entry.contains("keys") || !AnimationCurveHolder::ReadCurveKeys(entry["keys"], keys)) {
            error = where + " (" + name + ") has no keys or a malformed key";
            return std::nullopt;
        }
        // emplace keeps the first curve under a repeated name and reports false, which rejects the
        // file.
        if (!table.curves_.emplace(name, engine::AnimationCurve(std::move(keys))).second) {
            error = where + ": the name " + name + " is given twice";
            return std::nullopt;
        }
    }
    return table;
}

std::optional<MatchCurves> MatchCurves::Load(const std::string& path, std::string& error) {
    const std::optional<std::string> text = engine::Files::ReadAllText(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return FromJson(*text, path, error);
}

const engine::AnimationCurve* MatchCurves::Find(const std::string& name) const {
    const auto it = curves_.find(name);
    return it == curves_.end() ? nullptr : &it->second;
}
