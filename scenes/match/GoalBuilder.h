#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "match/field/AnchorType.h"
#include "match/field/GatesController.h"

// Builds the goal of a match scene from its scene data (content/match/Goal.json): the goals on offer, each
// with its goal line, posts, crossbar, net (a trigger behind the line and the net's surfaces) and aiming
// surface, the touch limits and the shooting grid; and the pitch's ground. The goal stands unrotated
// across the world z axis, its forward along +z.
class GoalBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/Goal.json";

    struct Variant {
        std::string name = "Goal";
        float width = 7.32f;   // between the posts' inner sides
        float height = 2.44f;  // ground to the crossbar's underside
        float postRadius = 0.06f;
        float netDepth = 2.0f;
        float netForce = 1.0f;
        float ballRadius = 0.115f;
    };
    struct AnchorTag {
        int scoreRating = 0;
        int wallRating = 0;
        AnchorType::Quadrant quadrant = AnchorType::Quadrant::Center;
    };
    struct AnchorEntry {
        int column = 0;
        int row = 0;
        float x = 0.0f;  // on the goal plane, from the goal's centre
        float y = 0.0f;
        std::optional<AnchorTag> type;  // none: aimed at and recorded, never a bot target
    };
    struct TouchLimits {
        float left = -3.45f, right = 3.45f, top = 2.2f, bottom = 0.15f;
    };
    struct Data {
        engine::Vector3 center{0.0f, 0.0f, 30.0f};  // the goal mouth's centre on the ground
        std::vector<Variant> variants;
        engine::Vector3 aimSurface{12.0f, 5.0f, 0.05f};  // the aiming box's size
        TouchLimits touchLimits;
        float distToAnchorTreshold = 0.65f;
        std::vector<AnchorEntry> anchors;
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, no goal, a goal without
    // width or height, a grid cell given twice.
    static std::optional<Data> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);

    // The goal under a new root "Gates" in the scene being built (or the active scene); returns its
    // controller, awake and with its first goal in play. Registers the game's layer names.
    static GatesController* Build(const Data& data);
    // The ground: an unbounded plane at height 0, tagged "FootballPitch".
    static engine::GameObject* BuildPitch();
};
