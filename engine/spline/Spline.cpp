/*
 * Keeps a chain of Bézier segments in step with its nodes and finds points on it. Edits change
 * nodes_, rebuild the affected curves_, recount starts_ and length_, and only then raise events,
 * so listeners read finished data. Queries turn a position on the whole chain into a segment index
 * and a local position, then ask that segment.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace engine {
namespace {

void CheckIndex(int index, int size, const char* what) {
    if (index < 0 || index >= size)
        throw std::out_of_range(std::string("Spline::") + what + ": node " + std::to_string(index) +
                                " is outside 0.." + std::to_string(size - 1));
}

}  // namespace

void Spline::AddNode(const SplineNode& node) {
    nodes_.push_back(node);
    RebuildAll();
}

void Spline::InsertNode(int index, const SplineNode& node) {
    // Unlike CheckIndex this admits index == nodeCount(), which appends.
    if (index < 0 || index > nodeCount())
        throw std::out_of_range("Spline::InsertNode: position " + std::to_string(index) + " is outside 0.." +
                                std::to_string(nodeCount()));
    nodes_.insert(nodes_.begin() + index, node);
    RebuildAll();
}

void Spline::RemoveNode(int index) {
    CheckIndex(index, nodeCount(), "RemoveNode");
    nodes_.erase(nodes_.begin() + index);
    RebuildAll();
}

void Spline::SetNodes(std::vector<SplineNode> nodes) {
    nodes_ = std::move(nodes);
    RebuildAll();
}

void Spline::Clear() {
    nodes_.clear();
    RebuildAll();
}

void Spline::SetNode(int index, const SplineNode& node) {
    CheckIndex(index, nodeCount(), "SetNode");
    nodes_[index] = node;
    // Node i ends segment i - 1 and starts segment i. With 4 nodes and 3 segments, moving node 3
    // gives before 2 and after 3, so only segment 2 is rebuilt.
    const int before = index - 1, after = index;
    if (before >= 0) RebuildCurve(before);
    if (after < static_cast<int>(curves_.size())) RebuildCurve(after);
    RecountLength();
    if (before >= 0) curveChanged_.Raise(before);
    if (after < static_cast<int>(curves_.size())) curveChanged_.Raise(after);
}

void Spline::RebuildAll() {
    curves_.clear();
    // The test is i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) curves_.emplace_back(nodes_[i], nodes_[i + 1]);
    RecountLength();
    nodeListChanged_.Raise();
}

// Leaves starts_ and length_ stale, so the caller has to run RecountLength afterwards.
void Spline::RebuildCurve(int index) {
    curves_[index] = CubicBezierCurve(nodes_[index], nodes_[index + 1]);
}

void Spline::RecountLength() {
    starts_.resize(curves_.size());
    float total = 0.0f;
    for (std::size_t i = 0; i < curves_.size(); ++i) {
        // Segments of length 4, 6 and 2 give starts 0, 4, 10 and length 12; CurveAtDistance needs
        // this ascending order for its binary search.
        starts_[i] = total;
        total += curves_[i].Length();
    }
    length_ = total;
}

CurveSample Spline::WithIndex(CurveSample sample, int index) const {
    sample.curveIndex = index;
    return sample;
}

CurveSample Spline::SingleNodeSample() const {
    CurveSample sample;
    if (nodes_.empty()) return sample;
    const SplineNode& node = nodes_.front();
    sample.location = node.position;
    const Vector3 toHandle = node.direction - node.position;
    // A handle within about 1e-6 of the node gives no usable direction, so the default tangent
    // stays.
    if (toHandle.sqrMagnitude() > 1e-12f) sample.tangent = Vector3::Normalize(toHandle);
    if (node.up.sqrMagnitude() > 1e-12f) sample.up = Vector3::Normalize(node.up);
    sample.rotation = Quaternion::LookRotation(sample.tangent, sample.up);
    return sample;
}

int Spline::CurveAtParameter(float& t) const {
    const float last = static_cast<float>(curves_.size());
    // Written as a negation so that NaN also becomes 0.
    if (!(t > 0.0f)) t = 0.0f;
    if (t > last) t = last;
    // The chain's end belongs to the last segment: with 3 segments, t = 3 gives index 2 and local
    // t = 1.
    const int index = std::min(static_cast<int>(t), static_cast<int>(curves_.size()) - 1);
    t -= static_cast<float>(index);
    return index;
}

int Spline::CurveAtDistance(float& d) const {
    if (!(d > 0.0f)) d = 0.0f;
    if (d > length_) d = length_;
    // The last segment whose start is at or before d.
    const auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
    // With starts 0, 4, 10, a distance of 7 gives segment 1 and local distance 3.
    const int index = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
    d -= starts_[index];
    return index;
}

CurveSample Spline::GetSample(float t) const {
    if (curves_.empty()) return SingleNodeSample();
    const int index = CurveAtParameter(t);
    return WithIndex(curves_[index].GetSample(t), index);
}

CurveSample Spline::GetSampleAtDistance(float d) const {
    if (curves_.empty()) return SingleNodeSample();
    const int index = CurveAtDistance(d);
    return WithIndex(curves_[index].GetSampleAtDistance(d), index);
}

Vector3 Spline::GetLocation(float t) const {
    if (curves_.empty()) return SingleNodeSample().location;
    const int index = CurveAtParameter(t);
    return curves_[index].GetLocation(t);
}

Vector3 Spline::GetLocationAtDistance(float d) const {
    if (curves_.empty()) return SingleNodeSample().location;
    const int index = CurveAtDistance(d);
    const CubicBezierCurve& curve = curves_[index];
    // Subtracting the rounded running total can leave d slightly past the segment's own length,
    // hence the clamp.
    return curve.GetLocation(curve.GetTimeAtDistance(d < curve.Length() ? d : curve.Length()));
}

Subscription Spline::OnNodeListChanged(std::function<void()> callback) {
    const std::uint64_t id = nodeListChanged_.Subscribe(std::move(callback));
    // The canceller holds a Ref, not a bare this, and does nothing once Get() yields null.
    return Subscription::FromCancel([self = Ref<Spline>(this), id] {
        if (Spline* spline = self.Get()) spline->nodeListChanged_.Unsubscribe(id);
    });
}

Subscription Spline::OnCurveChanged(std::function<void(int)> callback) {
    const std::uint64_t id = curveChanged_.Subscribe(std::move(callback));
    return Subscription::FromCancel([self = Ref<Spline>(this), id] {
        if (Spline* spline = self.Get()) spline->curveChanged_.Unsubscribe(id);
    });
}

}  // namespace engine
