/*
 * Samples a swipe in two ways, as control points for the drawn stroke and as centre-relative
 * screen points, and turns it into one smooth curve on release. Begin, move and end must come in
 * that order. The end of the drag reads the rendered positions back, smooths them, derives the
 * signed width and the final screen points, and only then starts the fade. The selected kick sets
 * the resolution and the curve stat beforehand, so both must be in place before the finger lifts.
 */
#include "match/shot/LineDrawingController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Device.h"
#include "engine/tween/Tweens.h"
#include "frame/prefs/PlayerPreferencesManager.h"
#include "match/config/ConfigMain.h"
#include "match/field/AttackerBehaviourBase.h"
#include "match/model/GameplayCallbacks.h"
#include "match/model/KickEventData.h"

namespace {

using engine::Vector3;

// The weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the four points 1/8,
// 3/8, 3/8 and 1/8.
Vector3 Bezier(Vector3 p0, Vector3 c1, Vector3 c2, Vector3 p3, float t) {
    const float u = 1.0f - t;
    return u * u * u * p0 + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * p3;
}

}  // namespace

// The gradient has to be stored before ClearLine at the end, which writes it back to the line. The
// point limit is drawing time times rate: 2 s at 10 points per second gives 20.
void LineDrawingController::Start() {
    engine::LineRenderer* line = m_lineRendererStroke.Get();
    if (line) lineDefaultGradient = line->colorGradient();
    ShowLineByPreference();
    if (line && config) line->SetWidthMultiplier(config->Kick().lineThickness);
    halfScreen = {static_cast<float>(engine::Device::ScreenWidth()) / 2.0f,
                  static_cast<float>(engine::Device::ScreenHeight()) / 2.0f};
    const float drawTime = config ? config->Kick().TimeToDrawLine() : 2.0f;
    maxPoints = std::max(2, static_cast<int>(std::floor(drawTime * maxPointsPerSecond)));
    GameplayCallbacks::OnFailToDrawTrajectory.Register<&LineDrawingController::ClearLine>(this);
    ClearLine();
}

// This listener lasts from Start to destruction, unlike the position listener, so a failed drawing
// also clears the line while the component is disabled.
void LineDrawingController::OnDestroy() {
    GameplayCallbacks::OnFailToDrawTrajectory.Unregister<&LineDrawingController::ClearLine>(this);
    std::exchange(fade_, {}).Kill();
}

void LineDrawingController::OnEnable() {
    GameplayCallbacks::OnPositionSelected.Register<&LineDrawingController::OnPositionSelected>(this);
}

void LineDrawingController::OnDisable() {
    GameplayCallbacks::OnPositionSelected.Unregister<&LineDrawingController::OnPositionSelected>(this);
}

// The countdown runs just below zero and stops there; that negative value is what lets
// OnPointerMove append a point.
void LineDrawingController::Update() {
    const float dt = engine::Time::deltaTime();
    if (timeLeftToAddNewPoint >= 0.0f) timeLeftToAddNewPoint -= dt;
    if (isDragging) lastDrawingDuration += dt;
}

// Adding 0.49 before truncating rounds to the nearest metre: 20.4 gives 20 segments, 20.6 gives
// 21.
void LineDrawingController::OnPositionSelected(std::shared_ptr<KickEventData> kick) {
    if (!kick) return;
    // About one segment per metre to the goal, and never none.
    curvePointResolution = std::max(1, static_cast<int>(kick->distance + 0.49f));
    if (AttackerBehaviourBase* attacker = kick->activeAttacker.Get())
        normalizedCurveStat = engine::Mathf::Clamp01(attacker->GetCurrentCurve());
}

bool LineDrawingController::DrawInputLine() const {
    const PlayerPreferencesManager* prefs = PlayerPreferencesManager::instance();
    return prefs == nullptr || prefs->DrawInputLine();
}

void LineDrawingController::ShowLineByPreference() {
    if (engine::LineRenderer* line = m_lineRendererStroke.Get())
        line->gameObject()->SetActive(DrawInputLine());
}

// Depth 0 projects onto the camera's plane, then LineDepth pushes the point in front of it. A
// world point already in this stroke is skipped, so lifting the finger on the last control point
// adds no duplicate. The spline stores local positions, hence the inverse transform.
void LineDrawingController::addCP(engine::Vector2 screenPoint) {
    const engine::Camera* camera = lineCamera.Get();
    engine::LineSpline* stroke = m_strokeSpline.Get();
    if (camera == nullptr || stroke == nullptr) return;
    Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0.0f});
    world.z += LineDepth;
    for (const Vector3& known : timedPointsDict)
        if (known == world) return;
    timedPointsDict.push_back(world);
    stroke->AddControlPoint(stroke->transform()->InverseTransformPoint(world));
}

void LineDrawingController::OnBeginDrag(engine::Vector2 screenPoint) {
    // A new stroke while the last one still fades must not be wiped when that fade ends.
    if (IsFading()) ClearLine();
    // ClearLine leaves this list alone, so it is emptied here; old entries would block new points
    // at the same places.
    timedPointsDict.clear();
    ShowLineByPreference();
    lastDrawingDuration = 0.0f;
    isDragging = true;
    mLastControlPointPos = screenPoint;
    addCP(screenPoint);
    screenPoints = {screenPoint - halfScreen};
}

// Control points depend on distance moved, screen points on time. Between two time steps, or once
// maxPoints is reached, the last screen point follows the finger instead, so the list still ends
// where the finger is.
void LineDrawingController::OnPointerMove(engine::Vector2 screenPoint) {
    if ((screenPoint - mLastControlPointPos).magnitude() >= StepDistance) {
        mLastControlPointPos = screenPoint;
        addCP(screenPoint);
    }
    // A preview only: the release rebuilds the list from the smoothed curve.
    if (timeLeftToAddNewPoint < 0.0f && static_cast<int>(screenPoints.size()) < maxPoints) {
        screenPoints.push_back(screenPoint - halfScreen);
        timeLeftToAddNewPoint = 1.0f / maxPointsPerSecond;
    } else if (!screenPoints.empty()) {
        screenPoints.back() = screenPoint - halfScreen;
    }
}

void LineDrawingController::OnEndDrag(engine::Vector2 screenPoint) {
    isDragging = false;
    addCP(screenPoint);
    mLastControlPointPos = screenPoint;
    if (!screenPoints.empty()) screenPoints.back() = screenPoint - halfScreen;
    RemakeCurveWithBezier();
    LineFadeOutGradual();
}

// The curve stat scales the allowed bend: a factor of 1.4 with a stat of 0.5 passes 0.7. The width
// is measured on the smoothed curve, not the raw stroke. Without a line the curve is empty and the
// width 0; without a camera the width is still set but the screen points stay empty.
void LineDrawingController::RemakeCurveWithBezier() {
    engine::LineRenderer* line = m_lineRendererStroke.Get();
    const std::vector<Vector3> rendered = line ? line->GetPositions() : std::vector<Vector3>{};
    const float maxInput = config ? config->Curve().maxInputCurveWidthFactor : 1.4f;
    const float maxWidth = config ? config->Curve().maxCalculatedCurveWidthFactor : 1.7f;
    const std::vector<Vector3> smoothed =
        SmoothSingleBezierWithWidth(rendered, curvePointResolution, maxInput * normalizedCurveStat);
    if (showCorrectedCurve && line) line->SetPositions(smoothed);
    curveWidth = engine::Mathf::Clamp(CalculateCurveWidth(smoothed), -maxWidth, maxWidth);
    screenPoints.clear();
    const engine::Camera* camera = lineCamera.Get();
    if (camera == nullptr) return;
    for (const Vector3& p : smoothed) {
        const Vector3 screen = camera->WorldToScreenPoint({p.x, p.y, 0.0f});
        screenPoints.push_back(engine::Vector2(screen.x, screen.y) - halfScreen);
    }
}

// The fade slides a transparent alpha key along the line, from its own time to 0.05 before the
// next key. With fewer than three keys the tween changes nothing visible, yet still runs so that
// its completion clears the line.
void LineDrawingController::LineFadeOutGradual() {
    engine::LineRenderer* line = m_lineRendererStroke.Get();
    if (line == nullptr || !DrawInputLine()) {
        ClearLine();
        return;
    }
    engine::Gradient gradient = line->colorGradient();
    std::vector<engine::GradientAlphaKey> keys = gradient.alphaKeys();
    if (keys.size() < 3) engine::Log::Warning("LineDrawingController: the line's gradient has no fading key");
    const float from = keys.size() >= 3 ? keys[1].time : 0.0f;
    const float to = keys.size() >= 3 ? keys[2].time - 0.05f : 0.0f;
    if (keys.size() >= 3) keys[1].alpha = 0.0f;
    // Shared by the tween's getter and setter, which both outlive this call.
    auto time = std::make_shared<float>(from);
    const engine::Ref<engine::LineRenderer> lineRef(line);
    const engine::Ref<LineDrawingController> self(this);
    const float duration = config ? config->Kick().m_LineFadeOutDuration : 1.0f;
    const float delay = config ? config->Kick().m_LineFadeOutDelay : 1.0f;
    std::exchange(fade_, {}).Kill();
    fade_ = engine::Tweens::To([time] { return *time; },
                               [time, gradient, keys, lineRef](float t) mutable {
                                   *time = t;
                                   engine::LineRenderer* shown = lineRef.Get();
                                   if (shown == nullptr || keys.size() < 3) return;
                                   keys[1].time = t;
                                   gradient.SetAlphaKeys(keys);
                                   shown->SetColorGradient(gradient);
                               },
                               to, duration)
                .SetDelay(delay)
                .SetEase(engine::Ease::InCubic)
                .SetTarget(this)
                .OnComplete([self] {
                    if (LineDrawingController* owner = self.Get()) {
                        // Dropping the handle first keeps ClearLine from killing the tween that is
                        // just completing.
                        owner->fade_ = {};
                        owner->ClearLine();
                    }
                });
}

// Only the visible stroke goes. The screen points, curve width and drawing time stay, so the shot
// can still read them after the line has vanished.
void LineDrawingController::ClearLine() {
    std::exchange(fade_, {}).Kill();
    StopAllRoutines();
    timeLeftToAddNewPoint = 0.0f;
    if (engine::LineRenderer* line = m_lineRendererStroke.Get()) line->SetColorGradient(lineDefaultGradient);
    if (engine::LineSpline* stroke = m_strokeSpline.Get()) stroke->ClearControlPoints();
}

std::vector<Vector3> LineDrawingController::SmoothSingleBezierWithWidth(const std::vector<Vector3>& points,
                                                                        int resolution, float w) {
    if (points.empty()) return {};
    std::vector<Vector3> input = points;
    // Padding to four points guarantees at least one inner point, so the division by n - 2 below
    // cannot be by zero.
    if (input.size() <= 2) {
        const Vector3 first = points.front();
        const Vector3 last = points.back();
        input = {first, Vector3::Lerp(first, last, 1.0f / 3.0f), Vector3::Lerp(first, last, 2.0f / 3.0f),
                 last};
    }
    const int n = static_cast<int>(input.size());
    const Vector3 p0 = input.front();
    const Vector3 p3 = input.back();
    const Vector3 chord = p3 - p0;
    const float length = chord.magnitude();
    const Vector3 u = length > 1e-5f ? chord / length : Vector3::Zero();

    // How far the stroke bulges away from its chord, sideways only.
    Vector3 mean = Vector3::Zero();
    for (int i = 1; i + 1 < n; ++i) mean += input[static_cast<std::size_t>(i)];
    mean /= static_cast<float>(n - 2);
    // Removing the part along the chord leaves the pure bulge: from (0, 0) to (0, 10) with one
    // inner point (2, 4), the offset is (2, -1) and side is (2, 0).
    const Vector3 offset = mean - (p0 + p3) * 0.5f;
    const Vector3 side = offset - u * Vector3::Dot(u, offset);

    // The stroke's first direction, kept within reach of straight up.
    Vector3 a = Vector3::Normalize(input[1] - p0);
    const float angle = Vector3::SignedAngle(Vector3::Up(), a, Vector3::Forward());
    if (std::fabs(angle) > MaxStartAngle)
        a = engine::Quaternion::AngleAxis(angle > 0.0f ? MaxStartAngle : -MaxStartAngle, Vector3::Forward()) *
            Vector3::Up();

    // The direction it arrives in, over its last few points.
    const int k = std::min(static_cast<int>(static_cast<float>(resolution) / 5.0f + 0.5f), n - 1);
    // The vectors are summed unnormalised, so points farther from the end weigh more. A resolution
    // of 10 uses two points, and the n - 1 limit keeps the index from going below 0.
    Vector3 arriving = Vector3::Zero();
    for (int j = 1; j <= k; ++j) arriving += p3 - input[static_cast<std::size_t>(n - 1 - j)];
    const Vector3 b = Vector3::Normalize(arriving);

    // A w of 0 leaves both handles on the chord, giving a straight line. Up to 1 the handles move
    // towards the bent positions while side also grows with w, so 0.5 applies a quarter of the
    // bulge. Above 1 the blend is full and only the side term keeps growing.
    const float e = engine::Mathf::Clamp01(w);
    const Vector3 third = p0 + 0.33f * chord;
    const Vector3 twoThirds = p0 + 0.66f * chord;
    const Vector3 c1 = third + e * ((p0 + a * length * 0.25f + side * w) - third);
    const Vector3 c2 = twoThirds + e * ((p3 - b * length * 0.25f + side * w) - twoThirds);

    // At least one segment avoids dividing by zero in the sample parameter.
    const int segments = std::max(1, resolution);
    std::vector<Vector3> out;
    out.reserve(static_cast<std::size_t>(segments + 1));
    for (int i = 0; i <= segments; ++i)
        out.push_back(Bezier(p0, c1, c2, p3, static_cast<float>(i) / static_cast<float>(segments)));
    return out;
}

// Each value is the 2D cross product of the chord's direction and the point's offset, that is, its
// distance from the chord with a sign. For a stroke going straight up, a point 0.5 to the right
// gives +0.5, one to the left -0.5. Of two equal bends the earlier wins.
float LineDrawingController::CalculateCurveWidth(const std::vector<Vector3>& points) {
    if (points.size() < 2) return 0.0f;
    const Vector3 p0 = points.front();
    const Vector3 d = Vector3::Normalize(points.back() - p0);
    float widest = 0.0f;
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        const float value = d.y * (points[i].x - p0.x) - d.x * (points[i].y - p0.y);
        if (std::fabs(value) > std::fabs(widest)) widest = value;
    }
    return widest;
}
