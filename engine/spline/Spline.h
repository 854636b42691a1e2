#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/spline/CubicBezierCurve.h"
#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine {

// A chain of cubic Bézier segments through its nodes, in its object's local space (carry samples through
// the object's transform for world positions). Every edit rebuilds the segments it touches at once, so
// lengths and samples are always current and repeat exactly for the same nodes.
//
// Two ways to address a point: a node parameter t from 0 to nodeCount - 1 (segment floor(t), Bézier
// parameter frac(t)), or an arc-length distance from 0 to Length(). Both are clamped into range. A spline
// with no node samples the origin facing forward; one node samples that node.
//
// Changes are announced: a node list change (nodes added, inserted, removed or replaced as a whole; the
// segments are new objects afterwards) and a segment change (one node moved: the one or two segments
// beside it, by index). Listeners keep the returned Subscription; it is safe to drop after the spline is
// gone. Main thread only.
class Spline : public Component {
public:
    Spline() = default;

    const std::vector<SplineNode>& nodes() const { return nodes_; }
    int nodeCount() const { return static_cast<int>(nodes_.size()); }
    const std::vector<CubicBezierCurve>& curves() const { return curves_; }
    float Length() const { return length_; }

    // Node list edits; an index out of range throws std::out_of_range.
    void AddNode(const SplineNode& node);
    void InsertNode(int index, const SplineNode& node);
    void RemoveNode(int index);
    void SetNodes(std::vector<SplineNode> nodes);
    void Clear();
    // Moves one node: its neighbouring segments change, the list does not.
    void SetNode(int index, const SplineNode& node);

    CurveSample GetSample(float t) const;
    CurveSample GetSampleAtDistance(float d) const;
    // Location only: cheaper than a whole sample, and the same point.
    Vector3 GetLocation(float t) const;
    Vector3 GetLocationAtDistance(float d) const;
    Vector3 GetTangent(float t) const { return GetSample(t).tangent; }
    Vector3 GetTangentAtDistance(float d) const { return GetSampleAtDistance(d).tangent; }

    Subscription OnNodeListChanged(std::function<void()> callback);
    Subscription OnCurveChanged(std::function<void(int curveIndex)> callback);

private:
    void RebuildAll();
    void RebuildCurve(int index);
    void RecountLength();
    CurveSample WithIndex(CurveSample sample, int index) const;
    CurveSample SingleNodeSample() const;
    // The segment holding a node parameter or a distance, and the position within it.
    int CurveAtParameter(float& t) const;
    int CurveAtDistance(float& d) const;

    std::vector<SplineNode> nodes_;
    std::vector<CubicBezierCurve> curves_;
    std::vector<float> starts_;  // arc length where each segment begins
    float length_ = 0.0f;
    Event<> nodeListChanged_;
    Event<int> curveChanged_;
};

}  // namespace engine
