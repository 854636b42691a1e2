#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a row or a column. Along the main axis each child gets a size between its min and preferred
// size (by how much room there is), plus a share of any room left over by its flexible size; childForceExpand
// gives every child a flexible size of at least 1. Across, each child fills the inner height (or width) as
// far as its sizes allow. Where the group does not control the size of its children on an axis it only
// places them, using their own size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing) { SetProperty(spacing_, spacing); }
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    void SetChildForceExpandWidth(bool value) { SetProperty(forceExpandWidth_, value); }
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpandHeight(bool value) { SetProperty(forceExpandHeight_, value); }
    bool childControlWidth() const { return controlWidth_; }
    void SetChildControlWidth(bool value) { SetProperty(controlWidth_, value); }
    bool childControlHeight() const { return controlHeight_; }
    void SetChildControlHeight(bool value) { SetProperty(controlHeight_, value); }

protected:
    bool ControlsChildSize(int axis) const override { return axis == 0 ? controlWidth_ : controlHeight_; }
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(const RectTransform* child, int axis, bool controlSize, bool forceExpand, float& min,
                       float& preferred, float& flexible) const;

    float spacing_ = 0.0f;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    bool controlWidth_ = true;
    bool controlHeight_ = true;
};

}  // namespace engine
