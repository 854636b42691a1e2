#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/LineSpline.h"
#include "engine/tween/TweenHandle.h"

class ConfigMain;
class KickEventData;

// Draws the player's swipe while the finger moves and, when it lifts, replaces the stroke with one smoothed
// cubic Bézier curve, from which the shot takes its screen points, its signed curve width and the drawing
// time. The touch input feeds it; the player's attacker reads it. How far the smoothed stroke may bend
// follows the attacker's curve stat. The line is shown through its own camera (an orthographic one looking
// along +z) and fades out after the shot. Main thread only.
class LineDrawingController : public engine::Behaviour {
public:
    // How far in front of the line camera's plane the stroke is drawn.
    static constexpr float LineDepth = 5.0f;
    // The smoothed stroke's first direction leans at most this far from straight up (degrees).
    static constexpr float MaxStartAngle = 60.0f;

    int curvePointResolution = 10;  // segments of the smoothed curve
    // The world points inserted as control points in this stroke.
    std::vector<engine::Vector3> timedPointsDict;
    float normalizedCurveStat = 1.0f;

    // Scene data.
    std::shared_ptr<const ConfigMain> config;
    engine::Ref<engine::LineRenderer> m_lineRendererStroke;
    float maxPointsPerSecond = 10.0f;
    float StepDistance = 30.0f;  // pixels the finger moves before a new control point
    engine::Ref<engine::LineSpline> m_strokeSpline;
    engine::Ref<engine::Camera> lineCamera;
    bool showCorrectedCurve = false;

    engine::Vector2 halfScreen;
    int maxPoints = 2;
    float timeLeftToAddNewPoint = 0.0f;
    engine::Vector2 mLastControlPointPos;
    float lastDrawingDuration = 0.0f;
    bool isDragging = false;
    // Relative to the screen centre, in pixels.
    std::vector<engine::Vector2> screenPoints;
    float curveWidth = 0.0f;
    engine::Gradient lineDefaultGradient;

    float DrawingSpeed() const { return lastDrawingDuration; }
    const std::vector<engine::Vector2>& ScreenPoints() const { return screenPoints; }

    void OnBeginDrag(engine::Vector2 screenPoint);
    void OnPointerMove(engine::Vector2 screenPoint);
    void OnEndDrag(engine::Vector2 screenPoint);
    // Stops the fade, restores the line's colours and removes the stroke.
    void ClearLine();
    // The line is fading out after a shot.
    bool IsFading() const { return fade_.IsActive(); }

    // One cubic Bézier from the first to the last point, bent like the points with the width limit w, as
    // resolution + 1 samples. Two points or fewer are a straight line between the first and the last.
    static std::vector<engine::Vector3> SmoothSingleBezierWithWidth(
        const std::vector<engine::Vector3>& points, int resolution, float w);
    // The signed bend of the points from their chord (x and y only) of largest size; 0 for fewer than two.
    static float CalculateCurveWidth(const std::vector<engine::Vector3>& points);

protected:
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPositionSelected(std::shared_ptr<KickEventData> kick);
    void addCP(engine::Vector2 screenPoint);
    void RemakeCurveWithBezier();
    void LineFadeOutGradual();
    void ShowLineByPreference();
    bool DrawInputLine() const;

    engine::Tweener<float> fade_;
};
