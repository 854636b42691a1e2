#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "minigames/KickControllerMinigameCurve.h"
#include "minigames/KickControllerMinigamePower.h"
#include "minigames/KickControllerMinigameTargets.h"

class ConfigMain;

// The levels of the three level minigames, one per tier, from their scene data (content/minigames/*.json),
// built as level objects under a root of their own; every level starts hidden until its controller picks
// the model's tier.
class MinigameLevelsBuilder {
public:
    using MinigameTier = Online::Server::Models::MinigameTier;

    static constexpr std::string_view CurvePath = "minigames/Curve.json";
    static constexpr std::string_view PowerPath = "minigames/Power.json";
    static constexpr std::string_view TargetsPath = "minigames/Targets.json";

    struct Box {
        engine::Vector3 position;
        engine::Vector3 size{1.0f, 1.0f, 1.0f};
    };
    struct Hoop {
        int score = 1;
        engine::Vector3 position;
        float radius = 0.6f;
    };
    struct CurveShot {
        engine::Vector3 kick;
        std::vector<Box> walls;
        std::vector<Hoop> hoops;
    };
    struct CurveLevel {
        MinigameTier tier = MinigameTier::Tier1;
        std::vector<CurveShot> shots;
    };
    struct PowerLevel {
        MinigameTier tier = MinigameTier::Tier1;
        int threshold = 65;
        std::vector<engine::Vector3> spots;
        std::vector<Box> boxes;
    };
    struct Anchor {
        engine::Vector3 position;
        float speed = 1.0f;
        std::vector<engine::Vector3> path;
    };
    struct AnchorSet {
        TargetType type = TargetType::Common;
        std::vector<Anchor> anchors;
    };
    struct TargetKind {
        TargetTypeDefinition definition;
        float radius = 0.5f;  // the target's single extent
    };
    struct TargetsLevel {
        MinigameTier tier = MinigameTier::Tier1;
        float roundDuration = 5.0f;
        std::string missedText;
        std::vector<engine::Vector3> spots;
        std::vector<TargetKind> kinds;
        std::vector<AnchorSet> anchorSets;
    };

    // The levels or nothing, with the reason in `error`: unknown keys, wrong types, no level, a level
    // without shots, kick spots, boxes, kinds or anchors, and in a targets level two kinds or two anchor
    // sets of one type, or a kind without anchors.
    static std::optional<std::vector<CurveLevel>> CurveFromJson(const nlohmann::json& document,
                                                                std::string& error);
    static std::optional<std::vector<PowerLevel>> PowerFromJson(const nlohmann::json& document,
                                                                std::string& error);
    static std::optional<std::vector<TargetsLevel>> TargetsFromJson(const nlohmann::json& document,
                                                                    std::string& error);
    static std::optional<std::vector<CurveLevel>> LoadShippedCurve(std::string& error);
    static std::optional<std::vector<PowerLevel>> LoadShippedPower(std::string& error);
    static std::optional<std::vector<TargetsLevel>> LoadShippedTargets(std::string& error);

    // What the score boxes' and the force field's animators play: the boxes' idle phase and their explode
    // and fail triggers; the field's passed and denied triggers.
    static std::shared_ptr<const engine::AnimatorController> ScoreBoxAnimatorController();
    static std::shared_ptr<const engine::AnimatorController> ForceFieldAnimatorController();

    // The level records the controllers choose from.
    static std::vector<KickControllerMinigameCurve::MinigameCurveLevelData> BuildCurve(
        const std::vector<CurveLevel>& levels);
    static std::vector<KickControllerMinigamePower::MinigamePowerLevelData> BuildPower(
        const std::vector<PowerLevel>& levels, const std::shared_ptr<const ConfigMain>& config);
    // Registers the target templates of each level ("MinigameTarget_<tier>_<type>") and the path's dot and
    // link templates.
    static std::vector<KickControllerMinigameTargets::MinigameTargetsLevelData> BuildTargets(
        const std::vector<TargetsLevel>& levels);
};
