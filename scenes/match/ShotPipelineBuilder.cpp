/*
 * Reads the settings of the shot input from JSON, checks them, and builds the objects that use
 * them: a line with its own camera, a ring and a touch panel. FromJson does the reading and
 * checking, LoadShipped runs it on the default asset, and Build takes the resulting Data, or a
 * default one, and returns pointers to the four components a scene wires further. Build creates
 * each group under an inactive root, fills in the component fields, and switches the line and ring
 * roots on at the end. The panel is left off, so whoever receives the input component has to show
 * it.
 */
#include "scenes/match/ShotPipelineBuilder.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/LineSpline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "frame/spine/ContentPaths.h"
#include "match/config/ConfigReader.h"
#include "scenes/kit/SceneBuildHelpers.h"

namespace {

using engine::GameObject;

}  // namespace

// Starts from a default Data and lets the reader overwrite fields in place. Colours and alpha keys
// go into locals first, because they need a check of their own before they may replace the
// defaults. Any failure returns nothing, so a half-filled Data never leaves this method.
std::optional<ShotPipelineBuilder::Data> ShotPipelineBuilder::FromJson(const nlohmann::json& document,
                                                                       std::string& error) {
    error.clear();
    Data d;
    std::string lineColor, ringColor;
    std::vector<engine::GradientAlphaKey> keys;
    ConfigReader reader(document, "ShotPipeline", error);
    reader
        .Object("input",
                [&d](ConfigReader& r) {
                    r.Vector2("validStartArea", d.validStartArea)
                        .Float("excludedAreaHeight", d.excludedAreaHeight);
                })
        .Object("line",
                [&](ConfigReader& r) {
                    r.Vector3("cameraPosition", d.lineCameraPosition)
                        .Float("orthographicSize", d.lineOrthographicSize)
                        .Int("samplesPerSegment", d.samplesPerSegment)
                        .Float("stepDistance", d.stepDistance)
                        .Float("maxPointsPerSecond", d.maxPointsPerSecond)
                        .Bool("showCorrectedCurve", d.showCorrectedCurve)
                        .Float("width", d.lineWidth)
                        .Text("color", lineColor)
                        .List<engine::GradientAlphaKey>(
                            "alphaKeys", keys, [](ConfigReader& key, engine::GradientAlphaKey& out) {
                                key.Float("alpha", out.alpha).Float("time", out.time);
                            });
                })
        .Object("ring", [&](ConfigReader& r) {
            r.Float("radiusMinSize", d.ringRadiusMinSize).Text("color", ringColor);
        });
    // The value checks below run only after the reader has accepted the document, so they never
    // overwrite a message that the reader left in `error`.
    if (!reader.Finish()) return std::nullopt;
    // Empty text keeps the default colour; anything else has to parse.
    if (!lineColor.empty() && !engine::Color::TryParseHtmlString(lineColor, d.lineColor)) {
        error = "ShotPipeline.line.color: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    if (!ringColor.empty() && !engine::Color::TryParseHtmlString(ringColor, d.ringColor)) {
        error = "ShotPipeline.ring.color: expected #RRGGBB or #RRGGBBAA";
        return std::nullopt;
    }
    // The keys are judged only if the document itself has them; otherwise `keys` is empty and the
    // three default keys stay. An empty list in the document is therefore refused, not taken as a
    // wish for the defaults.
    if (document.contains("line") && document["line"].contains("alphaKeys")) {
        // Equal neighbours pass: times 0, 0.5, 0.5 are accepted, while 0, 0.6, 0.5 are refused.
        const bool ordered = keys.size() == 3 && keys[0].time <= keys[1].time && keys[1].time <= keys[2].time;
        if (!ordered) {
            error = "ShotPipeline.line.alphaKeys: expected three keys in time order";
            return std::nullopt;
        }
        d.lineAlphaKeys = keys;
    }
    // Written as !(x > 0) and not as x <= 0 so that a NaN, which fails every comparison, is
    // refused as well.
    if (!(d.validStartArea.x > 0.0f) || !(d.validStartArea.y > 0.0f) || d.samplesPerSegment < 1 ||
        !(d.stepDistance > 0.0f) || !(d.maxPointsPerSecond > 0.0f) || !(d.lineOrthographicSize > 0.0f)) {
        error =
            "ShotPipeline: the start area, samples per segment, step distance, points per second and the "
            "line "
            "camera's size must be above 0";
        return std::nullopt;
    }
    return d;
}

// The lambda narrows FromJson to the two arguments the loader passes; the loader's reason string
// becomes FromJson's `error`.
std::optional<ShotPipelineBuilder::Data> ShotPipelineBuilder::LoadShipped(std::string& error) {
    return ConfigReader::LoadShippedAsset<Data>(
        DefaultPath, "ShotPipeline", error,
        [](const nlohmann::json& document, std::string& reason) { return FromJson(document, reason); });
}

ShotPipelineBuilder::Built ShotPipelineBuilder::Build(const Data& d, std::shared_ptr<const ConfigMain> config,
                                                      engine::Transform* canvas) {
    Built built;

    // The drawn line, seen through its own camera from below the pitch, where the match cameras never look.
    GameObject* lineRoot = GameObject::Create("LineDrawing");
    // Inactive while it is being put together, so that the controller wakes with its fields
    // already set. The matching SetActive(true) stands at the end of Build, and new wiring belongs
    // before it.
    lineRoot->SetActive(false);
    GameObject* cameraObject = GameObject::Create("LineCamera", lineRoot->transform());
    cameraObject->transform()->SetPosition(d.lineCameraPosition);
    auto* lineCamera = cameraObject->AddComponent<engine::Camera>();
    lineCamera->SetOrthographic(true);
    lineCamera->SetOrthographicSize(d.lineOrthographicSize);
    lineCamera->SetNearClipPlane(0.1f);
    // Tied to the controller's depth constant: a line lying LineDepth in front of the camera falls
    // about midway between the clip planes. Changing one without the other could clip the stroke.
    lineCamera->SetFarClipPlane(LineDrawingController::LineDepth * 2.0f);
    // Clears depth but not colour, and together with the higher camera depth below this lays the
    // line over the picture already drawn.
    lineCamera->SetClearFlags(engine::CameraClearFlags::Depth);
    lineCamera->SetDepth(10.0f);
    // The stroke lives on a child of its own: hiding it by the line preference keeps the controller running.
    GameObject* stroke = GameObject::Create("Stroke", lineRoot->transform());
    auto* renderer = stroke->AddComponent<engine::LineRenderer>();
    engine::Gradient gradient;
    // Both colour keys are the same, so the hue is constant and just the alpha varies. With the
    // default keys the stroke is opaque up to 0.5 and then falls to 0.35 at its end, passing 0.675
    // at 0.75.
    gradient.SetKeys({{d.lineColor, 0.0f}, {d.lineColor, 1.0f}}, d.lineAlphaKeys);
    renderer->SetColorGradient(gradient);
    renderer->SetWidthCurve(engine::AnimationCurve::Constant(0.0f, 1.0f, d.lineWidth));
    auto* spline = stroke->AddComponent<engine::LineSpline>();
    spline->lineRenderer = renderer;
    spline->samplesPerSegment = d.samplesPerSegment;
    auto* line = lineRoot->AddComponent<LineDrawingController>();
    line->config = config;
    line->m_lineRendererStroke = renderer;
    line->m_strokeSpline = spline;
    line->lineCamera = lineCamera;
    line->StepDistance = d.stepDistance;
    line->maxPointsPerSecond = d.maxPointsPerSecond;
    line->showCorrectedCurve = d.showCorrectedCurve;

    // The accuracy ring: a quad on the goal plane, spinning about its own z axis.
    GameObject* ringRoot = GameObject::Create("AccuracyIndicator");
    ringRoot->SetActive(false);
    GameObject* ring = GameObject::Create("Ring", ringRoot->transform());
    ring->AddComponent<engine::MeshFilter>(engine::PrimitiveType::Quad);
    auto* ringRenderer = ring->AddComponent<engine::MeshRenderer>();
    engine::Material ringLook("AccuracyRing");
    ringLook.SetColor(AccuracyIndicator::baseColorPropertyName, d.ringColor);
    ringRenderer->SetSharedMaterial(std::make_shared<engine::Material>(ringLook));
    // Switched off separately from its root: when the root is activated below, the indicator
    // component wakes but the quad stays hidden.
    ring->SetActive(false);
    auto* indicator = ringRoot->AddComponent<AccuracyIndicator>();
    indicator->indicator = ring->transform();
    indicator->radiusMinSize = d.ringRadiusMinSize;

    // The touch panel over the whole screen, hidden until a local turn.
    GameObject* panel = scenes::build::Stretched("InputPanel", canvas);
    panel->SetActive(false);
    auto* surface = panel->AddComponent<engine::Image>();
    // Fully transparent: the image gives the panel a surface across the screen without drawing
    // anything visible.
    surface->SetColor({0.0f, 0.0f, 0.0f, 0.0f});
    GameObject* start = scenes::build::Node("ValidStartArea", panel->transform(), d.validStartArea);
    GameObject* excluded = GameObject::Create("ExcludedAreaEnd", panel->transform());
    // Anchored from the left to the right end of the bottom edge, with its centre raised by half
    // its height. At the default 220 the centre lies at 110 and the strip covers 0 to 220.
    engine::RectTransform::Ensure(excluded)->SetRect(
        {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, d.excludedAreaHeight / 2.0f}, {0.0f, d.excludedAreaHeight});
    auto* input = panel->AddComponent<InputManager>();
    // The last use of `config` here, hence the move; the line controller took its own shared
    // reference above and must stay ahead of this.
    input->config = std::move(config);
    input->validStartArea = engine::RectTransform::Ensure(start);
    input->exludedAreaEnd = engine::RectTransform::Ensure(excluded);
    // A null `canvas` is tolerated in this lookup and leaves the root canvas unset.
    input->uiRootCanvas = canvas ? canvas->gameObject()->GetComponent<engine::Canvas>() : nullptr;

    // Both roots come on only now that their references are complete. The panel is deliberately
    // not among them.
    lineRoot->SetActive(true);
    ringRoot->SetActive(true);
    built.input = input;
    built.lineDrawing = line;
    built.lineCamera = lineCamera;
    built.indicator = indicator;
    return built;
}
