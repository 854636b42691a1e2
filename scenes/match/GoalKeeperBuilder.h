#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/AnimationCurve.h"
#include "match/keeper/FailureReaction.h"
#include "match/keeper/GoalKeeperActionsPreview.h"
#include "match/keeper/GoalKeeperController.h"
#include "match/keeper/GoalKeeperReaction.h"
#include "match/keeper/GoalKeeperSkillsManager.h"
#include "match/keeper/GoalkeeperMinigame.h"

class MatchCurves;

// Builds the goalkeeper of a match scene from its scene data: the keeper's brain with his reach centres and
// failure reactions (content/match/GoalKeeper.json), the skills manager with its ratings
// (content/match/GoalKeeperSkillsManager.json, naming assets of content/match/goalkeepers/), the save
// minigame's widget (content/match/GoalkeeperMinigame.json) and the keeper preview scene.
class GoalKeeperBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/GoalKeeper.json";
    static constexpr std::string_view SkillsPath = "match/GoalKeeperSkillsManager.json";
    static constexpr std::string_view MinigamePath = "match/GoalkeeperMinigame.json";
    static constexpr const char* PreviewSceneName = "GoalKeeperActionsPreview";

    // One reach centre: its name, where it lies among the reaction areas (their frame faces the kick spots:
    // +x is the keeper's right), its reaction and its stored distance from the keeper's centre.
    struct Reaction {
        std::string name;
        engine::Vector3 offset;
        GoalKeeperReaction reaction;  // without its reach centre, which the build makes
        float distanceFromTransform = 0.0f;
    };
    struct Failure {
        std::string name;
        FailureReaction reaction;
    };
    struct Data {
        float reactionAreaOffsetZ = -0.3f;
        float IKSpeedOnDisable = 2.0f;
        float IKSpeedFastAction = 5.5f;
        float ballRadius = 0.5f;
        engine::Vector3 center{0.0f, 1.0f, 0.5f};  // the keeper's centre among the reach centres
        std::vector<Reaction> reactions;
        std::vector<Failure> failureReactions;
    };

    // The skills manager's ratings and skills, by asset name.
    struct SkillsData {
        struct Rating {
            std::string opponentGoalkeeperSkill;
            std::string playerGoalkeeperSkill;  // empty: unset
        };
        std::vector<Rating> goalkeeperSkillPoliciesList;
        std::string defaultGoalkeeperSkill;
        std::string tournamentGoalkeeperSkill;
        std::string introSkill;
        std::string opponentIntroSkill;
        bool isSimulation = false;
        std::string simulationSkill;
    };

    // The save minigame's widget.
    struct MinigameData {
        engine::Vector2 size{220.0f, 220.0f};
        std::vector<float> innerCircleSizes{170.0f, 110.0f};
        engine::Vector2 labelSize{420.0f, 90.0f};
        float labelFontSize = 56.0f;
        engine::Color ringColor = engine::Color::White();
        engine::Color innerCircleReferenceColor = engine::Color::White();
        engine::AnimationCurve alphaCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, no reaction, a reaction
    // whose duration or reach is not above 0, a negative stored distance, a name given twice.
    static std::optional<Data> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);
    // Every skills field but the player ones must name an asset.
    static std::optional<SkillsData> SkillsFromJson(const nlohmann::json& document, std::string& error);
    static std::optional<SkillsData> LoadShippedSkills(std::string& error);
    // A curve that is not in the table, a widget without size or with fewer than two inner circles is
    // refused.
    static std::optional<MinigameData> MinigameFromJson(const nlohmann::json& document,
                                                        const MatchCurves& curves, std::string& error);
    static std::optional<MinigameData> LoadShippedMinigame(std::string& error);

    // The keeper's brain under a new root "GoalKeeper" in the scene being built (or the active scene),
    // awake; its keeper model loads when its first frame starts.
    static GoalKeeperController* Build(const Data& data);
    static GoalKeeperActionsPreview* BuildPreview(const Data& data, GoalKeeperVariant variant);
    // The skills manager under a new root "GoalKeeperSkillsManager" with the shipped assets the data names;
    // null, with the reason in `error`, when one of them cannot be loaded (nothing is built then).
    static GoalKeeperSkillsManager* BuildSkillsManager(const SkillsData& data, std::string& error);
    // The save minigame's widget under parent (a canvas), hidden until its panel starts it.
    static GoalkeeperMinigame* BuildMinigame(const MinigameData& data, engine::Transform* parent);

    // The developer's keeper preview scene: the chosen keeper with buttons for his moves.
    static void RegisterPreviewScene();
};
