#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/spline/Spline.h"

namespace engine {

// A smooth line through control points, drawn by a line renderer: every control point becomes a node of
// the object's spline with an automatic handle (Catmull-Rom: a third of the way towards the neighbours'
// chord, mirrored at the ends), and the line's positions are samplesPerSegment samples of each segment plus
// the last node, so a line through n points has (n - 1) x samplesPerSegment + 1 positions (one point gives
// one position, none gives none). Points are in the object's local space; the positions are written in world
// space when the renderer draws in world space. Main thread only.
class LineSpline : public Behaviour {
public:
    // Scene data.
    Ref<LineRenderer> lineRenderer;
    int samplesPerSegment = 8;  // at least 1

    const std::vector<Vector3>& controlPoints() const { return controlPoints_; }
    int controlPointCount() const { return static_cast<int>(controlPoints_.size()); }
    // Appends a point as the new last control point and redraws.
    void AddControlPoint(Vector3 point);
    void SetControlPoints(std::vector<Vector3> points);
    void ClearControlPoints();

    // The spline the control points make: this object's, added when first needed (the line works on an
    // inactive object too).
    Spline* spline();

    // The automatic nodes of a list of points.
    static std::vector<SplineNode> AutomaticNodes(const std::vector<Vector3>& points);

protected:
    void Awake() override;

private:
    void Rebuild();

    std::vector<Vector3> controlPoints_;
};

}  // namespace engine
