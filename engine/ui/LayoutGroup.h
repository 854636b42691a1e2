#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

// Space kept free inside a layout group's rectangle.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
    friend bool operator==(const RectOffset&, const RectOffset&) = default;
};

// Where content sits in a rectangle that is larger than it.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Base of the layout groups: places the active children of its object (those that do not ask to be
// ignored) and reports the size they need, so groups nest. Children are placed from the top-left corner:
// the group anchors them there on the axes it lays out.
class LayoutGroup : public Behaviour, public ILayoutElement, public ILayoutGroup {
public:
    RectOffset padding() const { return padding_; }
    void SetPadding(RectOffset padding);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);

    RectTransform* rectTransform() const;

    void CalculateLayoutInputHorizontal() override;
    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }

    // Queues this group's layout for the next rebuild.
    void SetDirty();

    // Used by the UI system to notice changes it is not told about (children switched on or off, added,
    // removed or resized, the group's own size).
    bool LayoutInputsChanged() const;
    void RememberLayoutInputs();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The children being laid out, as of the last horizontal input pass.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }
    // Whether the group sets its children's size on that axis (otherwise their size is theirs).
    virtual bool ControlsChildSize(int axis) const = 0;

    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    float GetAlignmentOnAxis(int axis) const;
    // Moves the child so that its near edge on the axis is `position` from the parent's left (x) or top
    // (y) edge; the second form also sets its size.
    void SetChildAlongAxis(RectTransform* child, int axis, float position) const;
    void SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const;

    template <class T>
    void SetProperty(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SetDirty();
    }

private:
    struct ChildInputs {
        ObjectId id;
        bool included = false;
        Vector2 size;
    };
    std::vector<ChildInputs> CollectInputs(Vector2& ownSize) const;

    RectOffset padding_;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    std::vector<RectTransform*> rectChildren_;
    Vector2 totalMin_, totalPreferred_, totalFlexible_;
    std::vector<ChildInputs> rememberedInputs_;
    Vector2 rememberedSize_;
    bool remembered_ = false;
};

}  // namespace engine
