#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "match/field/KickPositionController.h"
#include "match/field/WallLayoutsContainer.h"

// Builds the kick spots of a match scene from its scene data (content/match/KickPositions.json): the four
// spot sets (intro, tournament, all spots, curve minigame), each spot given by its distance from the goal
// centre and its angle (negative toward -x), and the kick position controller that hands them out. The
// ball node lies at that distance and angle; the wall node stands the free-kick distance from the ball on
// the line toward a point beside the goal centre on the ball's side (the centre for a central spot); the
// goalkeeper stands just off his line toward the ball, and in a wall round shifted toward the far post.
class KickPositionsBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/KickPositions.json";

    struct Spot {
        float distance = 0.0f;  // metres from the goal centre
        float angle = 0.0f;     // degrees from the goal's forward, negative toward -x
    };
    struct SpotSet {
        std::string role;  // "intro", "tournament", "allSpots" or "curveMinigame"
        std::string name;
        std::string wallLayouts;  // the wall layout container of the set
        int minRoundsWithWall = 2;
        int maxRoundsWithWall = 5;
        std::vector<Spot> spots;
    };
    struct Data {
        float wallDistance = 9.15f;    // ball to wall, metres
        float wallAimAtPost = 1.8f;    // how far beside the goal centre the wall lines up
        float keeperOffLine = 0.6f;    // the goalkeeper's distance in front of the goal centre
        float keeperWallShift = 1.1f;  // his step toward the far post in a wall round
        KickPositionController::DifferenceParameters major{10, 5};
        KickPositionController::DifferenceParameters medium{10, 3};
        KickPositionController::DifferenceParameters minor{5, 1};
        std::vector<SpotSet> sets;

        const SpotSet* Set(std::string_view role) const;
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, a role missing, unknown
    // or given twice, a set without spots, a distance of 0 or less.
    static std::optional<Data> FromJson(const nlohmann::json& document, std::string& error);
    // A set naming a wall layout container that is not in the list; empty when all are.
    static std::string CheckLayouts(const Data& data, const WallLayoutsContainer::List& containers);
    // The shipped spots, checked against the shipped wall layouts (which `containers` receives).
    static std::optional<Data> LoadShipped(WallLayoutsContainer::List& containers, std::string& error);

    // The spot sets and the controller under a new root "KickPositions" in the scene being built, measured
    // from `goalCenter` (the goal in play); returns the controller, awake.
    static KickPositionController* Build(const Data& data, const WallLayoutsContainer::List& containers,
                                         engine::Transform* goalCenter);
};
