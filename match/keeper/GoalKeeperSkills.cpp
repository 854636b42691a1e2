/*
 * Turns a JSON document into keeper skills, and refuses it as a whole when reading fails or a
 * value is out of range. LoadShipped checks the name, builds the path from it and hands the parsed
 * document to FromJson. The reason for a refusal travels back through the caller's error string.
 */
#include "match/keeper/GoalKeeperSkills.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"

std::optional<GoalKeeperSkills> GoalKeeperSkills::FromJson(const std::string& name,
                                                           const nlohmann::json& document,
                                                           std::string& error) {
    error.clear();
    GoalKeeperSkills skills;
    skills.name = name;
    ConfigReader reader(document, "GoalKeeperSkills " + name, error);
    reader.Float("stepSpeedMps", skills.stepSpeedMps)
        .Float("exponentialFactorMinigame", skills.exponentialFactorMinigame);
    if (!reader.Finish()) return std::nullopt;
    // Written as a negated "inside the range" test so that a NaN, which fails both comparisons, is
    // refused as well. Both ends are allowed: 5.0 passes, 5.1 does not.
    if (!(skills.stepSpeedMps >= MinStepSpeedMps && skills.stepSpeedMps <= MaxStepSpeedMps)) {
        error = reader.where() + ".stepSpeedMps: must be within 1 to 5";
        return std::nullopt;
    }
    if (!(skills.exponentialFactorMinigame >= MinExponentialFactor &&
          skills.exponentialFactorMinigame <= MaxExponentialFactor)) {
        error = reader.where() + ".exponentialFactorMinigame: must be within 2 to 4";
        return std::nullopt;
    }
    return skills;
}

bool GoalKeeperSkills::IsValidName(std::string_view name) {
    // The length is counted in bytes, so 64 characters pass and 65 do not.
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name) {
        // Plain ASCII ranges keep the answer independent of the locale. With neither '.' nor '/'
        // allowed, a name cannot lead out of the folder.
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

std::optional<GoalKeeperSkills> GoalKeeperSkills::LoadShipped(const std::string& name, std::string& error) {
    std::optional<GoalKeeperSkills> skills;
    if (!IsValidName(name)) {
        error = "a goalkeeper skills name holds only letters, digits, '_' and '-'";
    } else {
        const std::string path = ContentPaths::Resolve(std::string(Folder) + "/" + name + ".json");
        skills = ConfigReader::LoadAsset<GoalKeeperSkills>(
            path, error, [&name](const nlohmann::json& document, std::string& reason) {
                return FromJson(name, document, reason);
            });
    }
    // Both ways to fail, a bad name and a failed load, end here with their reason in error.
    if (!skills) engine::Log::Error("GoalKeeperSkills refused: " + error);
    return skills;
}
