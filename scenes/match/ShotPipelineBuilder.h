#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "match/field/AccuracyIndicator.h"
#include "match/shot/InputManager.h"
#include "match/shot/LineDrawingController.h"

class ConfigMain;

// Builds the parts of a match scene that turn a swipe into a shot, whatever the mode, from their scene
// data (content/match/ShotPipeline.json): the touch panel with its start area (which follows the ball) and
// its excluded strip along the bottom edge, the drawn line with the orthographic camera it is seen through,
// and the accuracy ring on the goal. The mode's kick controller, the attackers and the initialiser are the
// scene's own.
class ShotPipelineBuilder {
public:
    static constexpr std::string_view DefaultPath = "match/ShotPipeline.json";

    struct Data {
        engine::Vector2 validStartArea{420.0f, 420.0f};  // reference pixels
        float excludedAreaHeight = 220.0f;               // reference pixels, along the bottom edge
        engine::Vector3 lineCameraPosition{0.0f, -200.0f, 0.0f};
        float lineOrthographicSize = 5.0f;
        int samplesPerSegment = 8;
        float stepDistance = 30.0f;
        float maxPointsPerSecond = 10.0f;
        bool showCorrectedCurve = false;
        float lineWidth = 0.008f;  // times the configured line thickness
        engine::Color lineColor = engine::Color::White();
        // The fade moves the second key and needs a third after it.
        std::vector<engine::GradientAlphaKey> lineAlphaKeys{{1.0f, 0.0f}, {1.0f, 0.5f}, {0.35f, 1.0f}};
        float ringRadiusMinSize = 1.0f;
        engine::Color ringColor = engine::Color::White();
    };

    struct Built {
        InputManager* input = nullptr;
        LineDrawingController* lineDrawing = nullptr;
        engine::Camera* lineCamera = nullptr;
        AccuracyIndicator* indicator = nullptr;
    };

    // The data or nothing, with the reason in `error`: unknown keys, wrong types, a start area without
    // size, fewer than one sample per segment, a step distance or points-per-second of 0 or less, a line
    // colour that is no colour, alpha keys other than three in time order.
    static std::optional<Data> FromJson(const nlohmann::json& document, std::string& error);
    static std::optional<Data> LoadShipped(std::string& error);

    // The panel under `canvas` (a screen canvas), the line and the ring at the scene's root, awake. The
    // panel starts hidden: the kick controller shows it on a local turn.
    static Built Build(const Data& data, std::shared_ptr<const ConfigMain> config, engine::Transform* canvas);
};
