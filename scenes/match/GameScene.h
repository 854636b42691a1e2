#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace scenes {

// The game scene's own scene data (content/match/GameScene.json): the local player's stats in the intro
// match.
struct GameSceneData {
    static constexpr std::string_view DefaultPath = "match/GameScene.json";

    std::int32_t introPower = 90;
    std::int32_t introAccuracy = 95;
    std::int32_t introCurvature = 80;

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, a stat outside 0..100.
    static std::optional<GameSceneData> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<GameSceneData> LoadShipped(std::string& error);
};

// The free-kick match scene ("Game", league, tournament and intro matches), built from the shipped scene
// data: the main camera and its rig (scenes/MatchCameraRigBuilder), the goal and pitch, the ball, the kick
// spots, the wall, the goalkeeper with his skills and save widget, the match sound, both attackers and their
// containers, the shot pipeline, the free-kick controller, the kick timer, the intro, the initialiser that
// takes the match model at the hand-over, and the HUD's panel container. The persistent loaders (characters,
// gear) are the boot scene's. A part whose data cannot be read is left out (logged); the match then plays
// without it where it can.
void BuildGameScene();

}  // namespace scenes
