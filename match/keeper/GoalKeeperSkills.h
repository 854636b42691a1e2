#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// How good a goalkeeper is: his side-step speed at full skill and the base of his reaction speed-up. An
// asset is known by its name (the leagues' goalKeeperId names the one the local player shoots at); the
// shipped ones are content/match/goalkeepers/<name>.json.
class GoalKeeperSkills {
public:
    static constexpr std::string_view Folder = "match/goalkeepers";
    // The editor's ranges; values outside them are refused.
    static constexpr float MinStepSpeedMps = 1.0f;
    static constexpr float MaxStepSpeedMps = 5.0f;
    static constexpr float MinExponentialFactor = 2.0f;
    static constexpr float MaxExponentialFactor = 4.0f;

    std::string name;
    float stepSpeedMps = 2.5f;               // side-step speed at full skill, metres per second
    float exponentialFactorMinigame = 4.0f;  // base of the reaction speed-up

    // The asset or nothing, with the reason in `error`.
    static std::optional<GoalKeeperSkills> FromJson(const std::string& name, const nlohmann::json& document,
                                                    std::string& error);
    // The shipped asset of that name. Names come from the server's configuration, so only letters, digits,
    // '_' and '-' are taken as a file name; anything else is refused before any file is opened.
    static std::optional<GoalKeeperSkills> LoadShipped(const std::string& name, std::string& error);
    static bool IsValidName(std::string_view name);
};
