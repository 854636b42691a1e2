#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "frame/sound/SoundsConfig.h"
#include "match/sound/CrowdAnimation.h"
#include "match/sound/CrowdSounds.h"
#include "match/sound/InGameSoundManager.h"

// Builds the sound of a match scene from its scene data (content/match/MatchSounds.json): the in-match
// sound manager with the ground of each career arena, the crowd's murmur and reaction sources, and the
// animated crowd with its five triggers.
class MatchSoundBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/MatchSounds.json";

    struct Data {
        std::vector<InGameSoundManager::ArenaSoundType> arenaSoundTypes;
        float idleVolumeDuringReaction = 0.1f;
        float idleVolumeDuringEndGame = 0.1f;
    };
    struct Built {
        InGameSoundManager* sounds = nullptr;
        CrowdSounds* crowd = nullptr;
        CrowdAnimation* crowdAnimation = nullptr;
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, an unknown ground.
    static std::optional<Data> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);

    // The three objects in the scene being built; `table` may be null (the sound manager's table serves).
    static Built Build(const Data& data, std::shared_ptr<const SoundsConfig> table);

    // The crowd's states: intro, idle, standing up, celebrating, groaning; each trigger leads to its state
    // from any other and the short ones return to idle.
    static std::shared_ptr<const engine::AnimatorController> CrowdAnimatorController();
};
