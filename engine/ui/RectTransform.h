#pragma once

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The transform of a UI object: a rectangle placed relative to its parent's rectangle.
//
// anchorMin/anchorMax are fractions of the parent's rectangle; pivot is a fraction of this rectangle (the
// point that anchoredPosition places and that rotation and scale turn around). anchoredPosition is the
// pivot's offset from the anchor reference point, the point between the anchors chosen by the pivot.
// sizeDelta is how much bigger the rectangle is than the distance between its anchors.
//
// The x and y of the local position follow from these values and are kept in step with them: changing an
// anchor value moves the local position, and a local position written through Transform (a tween of the
// local position, SetParent keeping the world position) is taken back into anchoredPosition the next time
// the rectangle is read. A parent that changes its rectangle moves its children's local positions so that
// their anchored values hold. Converting a Transform places the object at its anchors (anchored 0, 0).
// A parent that is not a RectTransform counts as an empty rectangle at its origin.
class RectTransform : public Transform {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;

    // The object's RectTransform, converting its Transform first when it has none. UI components call this
    // when they wake, so adding one to a plain object makes it a UI object.
    static RectTransform* Ensure(GameObject* gameObject);

    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    // The anchored position is kept, so the rectangle moves around the new pivot point.
    void SetPivot(Vector2 value);
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 value);
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 value);
    // Lower-left corner relative to the lower-left anchor, and upper-right relative to the upper-right one.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 value);

    // Everything at once, with one update of the children.
    void SetRect(Vector2 anchorMin, Vector2 anchorMax, Vector2 anchoredPosition, Vector2 sizeDelta);

    // This rectangle in its own local space: the pivot is the origin.
    Rect rect() const;
    // Bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors both ends of the axis to one parent edge, inset from it by `inset`, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Brings the local positions of this object's ancestors and of itself up to date; world queries through
    // Transform are then exact. UI systems call this before they read world positions.
    void ForceUpdateRectTransforms() const;
    // The same, and every RectTransform below as well (the UI system does this for each canvas each frame).
    void ForceUpdateSubtree() const;

    // The parent's rectangle (empty when the parent is not a RectTransform).
    Rect parentRect() const;

private:
    Vector2 AnchorReference(const Rect& parent) const;
    // Takes an outside write of the local position into anchoredPosition, or moves the local position
    // after the parent's rectangle changed.
    void Sync() const;
    void WriteLocalFromAnchored() const;
    // Runs Sync over every RectTransform below this one.
    void SyncDescendants() const;
    template <class Change>
    void ChangeRect(Change change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    mutable Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100.0f, 100.0f};

    mutable bool synced_ = false;
    mutable Vector2 lastLocal_;
    mutable Vector2 lastReference_;
};

}  // namespace engine
