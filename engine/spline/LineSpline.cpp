/*
 * Turns a list of control points into a smooth spline and, when a line renderer is set, into the
 * positions it draws. Each change to the list goes through Rebuild, which replaces all nodes and
 * positions, not just those near the change.
 */
#include "engine/spline/LineSpline.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void LineSpline::Awake() {
    Rebuild();
}

// Adds the spline component on first need, so Rebuild can count on having one.
Spline* LineSpline::spline() {
    Spline* own = GetComponent<Spline>();
    return own != nullptr ? own : gameObject()->AddComponent<Spline>();
}

void LineSpline::AddControlPoint(Vector3 point) {
    controlPoints_.push_back(point);
    Rebuild();
}

void LineSpline::SetControlPoints(std::vector<Vector3> points) {
    controlPoints_ = std::move(points);
    Rebuild();
}

void LineSpline::ClearControlPoints() {
    controlPoints_.clear();
    Rebuild();
}

// For points at x = 0, 2 and 6, the middle tangent is (6 - 0) / 2 = 3 and its handle sits at 2 + 3
// / 3 = 3. A lone point gets a zero tangent, so its handle lies on the point.
std::vector<SplineNode> LineSpline::AutomaticNodes(const std::vector<Vector3>& points) {
    std::vector<SplineNode> nodes;
    nodes.reserve(points.size());
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The tangent is half the chord between the neighbours; an end mirrors its one neighbour.
        const Vector3 previous = i > 0 ? points[i - 1] : (n > 1 ? 2.0f * points[0] - points[1] : points[0]);
        const Vector3 next =
            i + 1 < n ? points[i + 1] : (n > 1 ? 2.0f * points[i] - points[i - 1] : points[i]);
        const Vector3 tangent = (next - previous) * 0.5f;
        // A Bézier's end derivative is three times the handle offset, so a third of the tangent
        // reproduces it.
        nodes.emplace_back(points[i], points[i] + tangent / 3.0f);
    }
    return nodes;
}

void LineSpline::Rebuild() {
    Spline* curve = spline();
    curve->SetNodes(AutomaticNodes(controlPoints_));
    LineRenderer* line = lineRenderer.Get();
    if (line == nullptr) return;
    const int samples = samplesPerSegment < 1 ? 1 : samplesPerSegment;
    const int nodes = curve->nodeCount();
    std::vector<Vector3> positions;
    if (nodes > 0) {
        // Each segment contributes its start but not its end, so shared nodes appear once: 3 nodes
        // at 4 samples give 2 * 4 + 1 = 9 positions, the last added after the loop.
        positions.reserve(static_cast<std::size_t>((nodes - 1) * samples + 1));
        for (int segment = 0; segment + 1 < nodes; ++segment)
            for (int k = 0; k < samples; ++k)
                positions.push_back(curve->GetLocation(static_cast<float>(segment) +
                                                       static_cast<float>(k) / static_cast<float>(samples)));
        positions.push_back(curve->GetLocation(static_cast<float>(nodes - 1)));
    }
    // Spline locations are in the object's local space.
    if (line->useWorldSpace())
        for (Vector3& p : positions) p = transform()->TransformPoint(p);
    // With no control points this passes an empty list, replacing what was drawn before.
    line->SetPositions(std::move(positions));
}

}  // namespace engine
