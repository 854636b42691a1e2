/*
 * Does the work common to layout groups: chooses the children that take part, keeps the totals
 * reported per axis and turns distances from the top-left corner into anchored positions. The
 * horizontal input pass fills the child list, which then stays in force until the next one.
 * Separately, a snapshot of the children and of the group's own size is compared with the
 * remembered one, which reveals changes that went through no setter here.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// One enabled component that asks to be ignored is enough. An ignorer that is not a Behaviour has
// no enabled state, so it counts as enabled.
bool Ignored(const RectTransform* rect) {
    for (ILayoutIgnorer* ignorer : rect->gameObject()->GetComponents<ILayoutIgnorer>()) {
        auto* b = dynamic_cast<Behaviour*>(ignorer);
        if ((!b || b->isActiveAndEnabled()) && ignorer->ignoreLayout()) return true;
    }
    return false;
}

bool Included(const RectTransform* rect) {
    return rect->gameObject()->activeInHierarchy() && !Ignored(rect);
}

}  // namespace

void LayoutGroup::SetPadding(RectOffset padding) {
    SetProperty(padding_, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    SetProperty(childAlignment_, alignment);
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::Ensure(gameObject());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* child : transform()->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && Included(rt)) rectChildren_.push_back(rt);
}

void LayoutGroup::SetDirty() {
    if (!gameObject() || IsDestroying()) return;
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMin_[axis] = totalMin;
    totalPreferred_[axis] = totalPreferred;
    totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    // The enum runs row by row with three anchors each, so a % 3 is the column and a / 3 the row.
    // LowerCenter is 7: column 1 gives 0.5 across, row 2 gives 1.0 down.
    const int a = static_cast<int>(childAlignment_);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float paddingOnAxis = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const float required = requiredSpaceWithoutPadding + paddingOnAxis;
    const float available = rectTransform()->rect().size()[axis];
    // With 100 available, 60 of content and padding of 10 on both sides, the surplus is 20;
    // centred, the content starts at 10 + 10 = 20. Content that does not fit makes the surplus
    // negative, which pulls a centred or far-aligned start back past the padding.
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position) const {
    if (!child) return;
    Vector2 anchored = child->anchoredPosition();
    const Vector2 size = child->sizeDelta();
    const Vector2 pivot = child->pivot();
    // Anchored y grows upwards while position counts down from the top, hence the signs. Position
    // 10, height 40 and pivot 0.5 give y = -10 - 20 = -30.
    anchored[axis] =
        axis == 0 ? position + size[axis] * pivot[axis] : -position - size[axis] * (1.0f - pivot[axis]);
    child->SetRect(Vector2::Up(), Vector2::Up(), anchored, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float position, float size) const {
    if (!child) return;
    Vector2 anchored = child->anchoredPosition();
    Vector2 sizeDelta = child->sizeDelta();
    const Vector2 pivot = child->pivot();
    sizeDelta[axis] = size;
    anchored[axis] = axis == 0 ? position + size * pivot[axis] : -position - size * (1.0f - pivot[axis]);
    // With both anchors on one point the parent's size drops out, so sizeDelta is the child's
    // actual size.
    child->SetRect(Vector2::Up(), Vector2::Up(), anchored, sizeDelta);
}

// Records left-out children too, marked by included, so that switching one on or off shows up as a
// difference.
std::vector<LayoutGroup::ChildInputs> LayoutGroup::CollectInputs(Vector2& ownSize) const {
    ownSize = rectTransform()->rect().size();
    std::vector<ChildInputs> inputs;
    for (Transform* child : transform()->children()) {
        auto* rt = dynamic_cast<RectTransform*>(child);
        if (!rt) continue;
        ChildInputs in;
        in.id = rt->GetInstanceId();
        in.included = Included(rt);
        in.size = rt->sizeDelta();
        // A size the group sets itself is not an input.
        for (int axis = 0; axis < 2; ++axis)
            if (ControlsChildSize(axis)) in.size[axis] = 0.0f;
        inputs.push_back(in);
    }
    return inputs;
}

bool LayoutGroup::LayoutInputsChanged() const {
    if (!remembered_) return true;
    Vector2 size;
    std::vector<ChildInputs> now = CollectInputs(size);
    if (size.x != rememberedSize_.x || size.y != rememberedSize_.y) return true;
    if (now.size() != rememberedInputs_.size()) return true;
    // Compared by position in the child list, so a mere reordering of the children counts as a
    // change.
    for (std::size_t i = 0; i < now.size(); ++i) {
        const ChildInputs& a = now[i];
        const ChildInputs& b = rememberedInputs_[i];
        if (!(a.id == b.id) || a.included != b.included || a.size.x != b.size.x || a.size.y != b.size.y)
            return true;
    }
    return false;
}

void LayoutGroup::RememberLayoutInputs() {
    rememberedInputs_ = CollectInputs(rememberedSize_);
    remembered_ = true;
}

void LayoutGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

void LayoutGroup::OnEnable() {
    UiSystem::Require().WatchLayoutGroup(this);
    // A snapshot from before the group was disabled no longer counts; the next check reports a
    // change.
    remembered_ = false;
    SetDirty();
}

void LayoutGroup::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->UnwatchLayoutGroup(this);
    SetDirty();
}

}  // namespace engine
