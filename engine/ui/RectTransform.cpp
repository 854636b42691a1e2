/*
 * Keeps a rectangle given by anchors, pivot, anchored position and size delta in step with the
 * transform's local position. Either the local position or the parent's rectangle may change
 * without notice, so the last position and anchor reference are remembered and Sync compares
 * against them to see what moved. Changes to anchors, pivot or size go through ChangeRect, which
 * syncs the subtree before and after. The size itself is not stored but worked out from the
 * parents on demand.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

namespace engine {
namespace {

// Exact equality without tolerance, so even the smallest outside write is noticed.
bool SameBits(Vector2 a, Vector2 b) {
    return a.x == b.x && a.y == b.y;
}

Vector2 LerpPerAxis(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

}  // namespace

RectTransform* RectTransform::Ensure(GameObject* gameObject) {
    if (!gameObject) return nullptr;
    if (auto* rt = dynamic_cast<RectTransform*>(gameObject->transform())) return rt;
    return gameObject->AddComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
    const auto* p = dynamic_cast<const RectTransform*>(parent());
    return p ? p->rect() : Rect{};
}

Rect RectTransform::rect() const {
    Rect parent = parentRect();
    // A parent width of 200, anchors at 0.25 and 0.75 and a sizeDelta of 20 give 100 + 20 = 120.
    // The pivot is the origin of the result, so a pivot of 0.5 puts xMin at -60.
    Vector2 size = Vector2::Scale(parent.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect(-Vector2::Scale(pivot_, size), size);
}

// The point in the parent's space from which anchoredPosition_ counts: the pivot's share of the
// way between the anchors.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    return parent.min() + Vector2::Scale(parent.size(), LerpPerAxis(anchorMin_, anchorMax_, pivot_));
}

void RectTransform::WriteLocalFromAnchored() const {
    Vector2 reference = AnchorReference(parentRect());
    Vector3 local = localPosition();
    local.x = reference.x + anchoredPosition_.x;
    local.y = reference.y + anchoredPosition_.y;
    const_cast<RectTransform*>(this)->SetLocalPosition(local);
    // Recorded together with the write; otherwise the next Sync would take this position for an
    // outside one.
    lastLocal_ = {local.x, local.y};
    lastReference_ = reference;
    synced_ = true;
}

void RectTransform::Sync() const {
    // Until the first write the anchored values rule, and local x and y are overwritten.
    if (!synced_) {
        WriteLocalFromAnchored();
        return;
    }
    Vector2 reference = AnchorReference(parentRect());
    Vector3 local = localPosition();
    Vector2 xy{local.x, local.y};
    // Tested before the reference, so when both have changed the local position stays. A local x
    // of 70 against a reference of 50 becomes an anchored x of 20.
    if (!SameBits(xy, lastLocal_)) {
        // Someone wrote the local position directly; it wins.
        anchoredPosition_ = xy - reference;
        lastLocal_ = xy;
        lastReference_ = reference;
    } else if (!SameBits(reference, lastReference_)) {
        // Only the reference moved, so the anchored position holds and the local one follows.
        WriteLocalFromAnchored();
    }
}

void RectTransform::SyncDescendants() const {
    for (Transform* child : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(child)) {
            rt->Sync();
            rt->SyncDescendants();
        } else {
            // A plain transform in between keeps its place, but RectTransforms below it still need a look.
            std::vector<Transform*> stack(child->children().begin(), child->children().end());
            // Each branch is searched down to its first RectTransform, which then takes care of
            // its own descendants.
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                if (auto* deeper = dynamic_cast<RectTransform*>(t)) {
                    deeper->Sync();
                    deeper->SyncDescendants();
                } else {
                    stack.insert(stack.end(), t->children().begin(), t->children().end());
                }
            }
        }
    }
}

void RectTransform::ForceUpdateRectTransforms() const {
    std::vector<const RectTransform*> chain;
    for (const Transform* t = this; t; t = t->parent())
        if (auto* rt = dynamic_cast<const RectTransform*>(t)) chain.push_back(rt);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

void RectTransform::ForceUpdateSubtree() const {
    ForceUpdateRectTransforms();
    SyncDescendants();
}

// Suppose a child was moved directly to 30 at reference 0, and the change shifts the reference to
// 50. Synced first, the child keeps anchored 30 and lands at 80; without that it would stay at 30
// with an anchored position of -20.
template <class Change>
void RectTransform::ChangeRect(Change change) {
    // Children first take in any outside writes while the old rectangle still holds.
    Sync();
    SyncDescendants();
    change();
    WriteLocalFromAnchored();
    SyncDescendants();
}

void RectTransform::SetAnchorMin(Vector2 value) {
    ChangeRect([&] { anchorMin_ = value; });
}

void RectTransform::SetAnchorMax(Vector2 value) {
    ChangeRect([&] { anchorMax_ = value; });
}

// The anchored position is kept, so the rectangle shifts around it: at width 100 with equal
// anchors, going from pivot 0.5 to 0 moves the left edge 50 to the right.
void RectTransform::SetPivot(Vector2 value) {
    ChangeRect([&] { pivot_ = value; });
}

void RectTransform::SetSizeDelta(Vector2 value) {
    ChangeRect([&] { sizeDelta_ = value; });
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

// Both coordinates are replaced, so an unnoticed outside write is simply overwritten. Descendants
// need no sync, as their rectangles depend on this one's size and pivot, not on its position.
void RectTransform::SetAnchoredPosition(Vector2 value) {
    anchoredPosition_ = value;
    WriteLocalFromAnchored();
}

Vector3 RectTransform::anchoredPosition3D() const {
    Vector2 p = anchoredPosition();
    return {p.x, p.y, localPosition().z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 value) {
    Vector3 local = localPosition();
    local.z = value.z;
    // Written first, because SetAnchoredPosition reads the local position back and keeps its z.
    SetLocalPosition(local);
    SetAnchoredPosition({value.x, value.y});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
    // Only the lower-left corner moves. With offsets 10 and 110 and pivot 0.5, setting 30 gives an
    // offset of 20: sizeDelta goes from 100 to 80, the anchored position from 60 to 70, and
    // offsetMax stays 110.
    Vector2 offset = value - offsetMin();
    ChangeRect([&] {
        sizeDelta_ -= offset;
        anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
    });
}

void RectTransform::SetOffsetMax(Vector2 value) {
    // The mirror case: weighting by the pivot itself keeps offsetMin in place.
    Vector2 offset = value - offsetMax();
    ChangeRect([&] {
        sizeDelta_ += offset;
        anchoredPosition_ += Vector2::Scale(offset, pivot_);
    });
}

// Applies all four values in one ChangeRect, so the subtree is not synced against half-changed
// states.
void RectTransform::SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition,
                            Vector2 sizeDelta) {
    ChangeRect([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
        anchoredPosition_ = anchoredPosition;
        sizeDelta_ = sizeDelta;
    });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    // Order: lower left, upper left, upper right, lower right.
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    // TransformPoint works from local positions, which may lag behind the anchors until the chain
    // of parents is synced.
    ForceUpdateRectTransforms();
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    Vector2 parentSize = parentRect().size();
    Vector2 delta = sizeDelta_;
    // Solves the size formula of rect() for sizeDelta: to get 150 in a parent of 200 with anchors
    // 0 and 0.5, it stores 150 - 100 = 50.
    delta[i] = size - parentSize[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool farEnd = edge == Edge::Top || edge == Edge::Right;
    const float anchor = farEnd ? 1.0f : 0.0f;
    Vector2 newMin = anchorMin_, newMax = anchorMax_, newSize = sizeDelta_;
    Vector2 position = anchoredPosition();
    newMin[axis] = anchor;
    newMax[axis] = anchor;
    newSize[axis] = size;
    // Inset 10, size 40 and pivot 0.5 give 10 + 20 = 30 from the left or bottom edge, and -10 - 20
    // = -30 from the right or top. The other axis keeps its values.
    position[axis] = farEnd ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    SetRect(newMin, newMax, position, newSize);
}

}  // namespace engine
