#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/tween/AnimationCurve.h"
#include "match/field/WallController.h"

class KickPositionController;
class MatchCurves;

// Builds the defensive wall of a match scene from its scene data (content/match/Wall.json): a row of dummy
// defenders along the wall's local x, each with its standing collider, its jump positions (colliders at the
// jump heights), a standing and a jumping body; the element lists of the six wall sizes; the wall's
// distance and angle steps. Colliders carry the tag "DummyWall" and the layer "WallLayer".
class WallBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/Wall.json";

    struct Data {
        float minWallDistance = 14.0f;
        float reduceDistanceStep = 2.0f;
        float reduceAngleStep = 15.0f;
        int introWallRound = 3;
        int introLayout = 2;
        std::vector<float> elementX;          // each element's place along the wall
        std::vector<std::vector<int>> sizes;  // per size, the elements shown (a run of indices into elementX)
        float bodyRadius = 0.25f;
        float bodyHeight = 1.8f;
        std::vector<float> jumpHeights;  // the first is never jumped to
        float maxTimeToJump = 0.25f;
        engine::AnimationCurve jumpCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        engine::Color color = engine::Color::White();
        engine::Color jumpColor = engine::Color::White();
        engine::Color headColor{0.88f, 0.68f, 0.5f, 1.0f};
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, an unknown curve, no
    // element or size, a size outside the elements, steps of 0 or less, a body
    // without radius or height.
    static std::optional<Data> FromJson(const nlohmann::json& document, const MatchCurves& curves,
                                        std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);

    // The wall under a new root "Wall" in the scene being built, reading its rounds and layouts from
    // `positions`; returns its controller, awake, every element hidden.
    static WallController* Build(const Data& data, KickPositionController* positions);
};
