#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/Vector3.h"
#include "match/config/ConfigBallKick.h"
#include "match/config/ConfigCurve.h"

class MatchCurves;

// The match's shipped constants: the shot configuration, the curve configuration, where an attacker stands
// by kicking foot, and the waits of a turn. Shipped as content/match/ConfigMain.json (its curves named from
// content/curves/match_curves.json); the values here are those of a new asset.
class ConfigMain {
public:
    static constexpr std::string_view DefaultPath = "match/ConfigMain.json";
    // The save widget starts half a second after the trajectory; a shorter wait before the run-up would let
    // the ball leave before the keeper has his skill.
    static constexpr float MinDelayUntilShotStartsSeconds = 0.5f;

    ConfigBallKick configKick;
    ConfigCurve configCurve;
    // Where an attacker's model stands against the kick spot (offset, and rotation in degrees) by kicking
    // foot: the player uses the plain pair, the bot the alternative one.
    engine::Vector3 leftFootOffset;
    engine::Vector3 leftFootRotation;
    engine::Vector3 leftFootAltOffset;
    engine::Vector3 leftFootAltRotation;
    engine::Vector3 rightFootOffset;
    engine::Vector3 rightFootRotation;
    engine::Vector3 rightFootAltOffset;
    engine::Vector3 rightFootAltRotation;
    float delayBetweenRounds = 0.0f;                // after a shot's outcome, before the next turn
    float ftueDelayBetweenRounds = 0.0f;            // the same in the intro match
    float delayUntilShotStartsSeconds = 0.0f;       // between a shot's computation and the run-up
    float accuracyIndicatorDurationSeconds = 0.3f;  // added on the local player's shots
    float goalkeeperMinigamePreview = 0.1f;         // the save minigame on the opponent's shots
    float goalkeeperMinigameDuration = 2.5f;
    float goalkeeperMinigamePreviewFTUE = 1.0f;  // the same in the intro match
    float goalkeeperMinigameDurationFTUE = 0.0f;

    const ConfigBallKick& Kick() const { return configKick; }
    const ConfigCurve& Curve() const { return configCurve; }
    // The intro match's wait there (under the manager hub), else the usual one.
    float DelayBetweenRounds() const;

    // The asset or nothing, with the reason in `error`. Beside the type of every value it refuses what later
    // steps divide by or index with: a speed range whose maximum is not above its minimum, a stroke-time
    // range likewise, no kick speeds, a save-minigame duration or a simulation step factor of 0 or less, and
    // a wait before the run-up below MinDelayUntilShotStartsSeconds.
    static std::optional<ConfigMain> FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                              std::string& error);
    static std::optional<ConfigMain> Load(const std::string& path, const MatchCurves& curves,
                                          std::string& error);
    // The shipped asset with the shipped curves; failures are logged too.
    static std::optional<ConfigMain> LoadShipped(std::string& error);

    // The rules above; empty when the asset keeps them.
    std::string Validate() const;
};
