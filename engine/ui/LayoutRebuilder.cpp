/*
 * Finds the rectangle from which a layout change must be recomputed, and recomputes it. Marking
 * climbs through an unbroken chain of parents with layout groups and hands the topmost to the UI
 * system. A rebuild runs Calculate and then Control for one axis before it starts the other, so
 * widths are already applied when heights are worked out.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Components that are not Behaviours cannot be disabled, so they are kept.
template <class T>
std::vector<T*> Enabled(const RectTransform* rect) {
    std::vector<T*> out;
    for (T* c : rect->gameObject()->GetComponents<T>())
        if (auto* b = dynamic_cast<Behaviour*>(c); !b || b->isActiveAndEnabled()) out.push_back(c);
    return out;
}

bool HasLayoutGroup(const RectTransform* rect) {
    return rect && !Enabled<ILayoutGroup>(rect).empty();
}

bool HasController(const RectTransform* rect) {
    return rect && !Enabled<ILayoutController>(rect).empty();
}

// Checking activeSelf is enough, because both callers have already made sure that the parent is
// active in the hierarchy.
std::vector<RectTransform*> ActiveRectChildren(const RectTransform* rect) {
    std::vector<RectTransform*> out;
    for (Transform* child : rect->children())
        if (auto* rt = dynamic_cast<RectTransform*>(child); rt && rt->gameObject()->activeSelf())
            out.push_back(rt);
    return out;
}

// Inputs bottom-up: children of a layout group first, so the group can sum them.
void Calculate(RectTransform* rect, int axis) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    if (HasLayoutGroup(rect))
        for (RectTransform* child : ActiveRectChildren(rect)) Calculate(child, axis);
    // A layout group is an ILayoutElement too, so its own input pass runs here, after those of its
    // children.
    for (ILayoutElement* e : Enabled<ILayoutElement>(rect)) {
        if (axis == 0)
            e->CalculateLayoutInputHorizontal();
        else
            e->CalculateLayoutInputVertical();
    }
}

// Controllers top-down: a rectangle sizes itself before it places its children, and parents go before
// their children. Below a rectangle without controllers, nested layouts are roots of their own.
void Control(RectTransform* rect, int axis) {
    if (!rect || !rect->gameObject()->activeInHierarchy()) return;
    std::vector<ILayoutController*> controllers = Enabled<ILayoutController>(rect);
    if (controllers.empty()) return;
    auto apply = [axis](ILayoutController* c) {
        if (axis == 0)
            c->SetLayoutHorizontal();
        else
            c->SetLayoutVertical();
    };
    for (ILayoutController* c : controllers)
        if (dynamic_cast<ILayoutSelfController*>(c)) apply(c);
    for (ILayoutController* c : controllers)
        if (!dynamic_cast<ILayoutSelfController*>(c)) apply(c);
    for (RectTransform* child : ActiveRectChildren(rect)) Control(child, axis);
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || rect->IsDestroying()) return;
    RectTransform* root = rect;
    // In A > B > C with groups on A and B, a change to C marks A. If B has no enabled group, the
    // climb stops at once and C stays the root, whatever A carries.
    while (auto* parent = dynamic_cast<RectTransform*>(root->parent())) {
        if (!HasLayoutGroup(parent)) break;
        root = parent;
    }
    // With no group above and no enabled controller on the rectangle itself, a rebuild would move
    // nothing, so none is queued.
    if (root == rect && !HasController(rect)) return;
    if (UiSystem* ui = UiSystem::Current()) ui->MarkLayoutRootForRebuild(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (!rect) return;
    Rebuild(rect);
}

void LayoutRebuilder::Rebuild(RectTransform* root) {
    for (int axis = 0; axis < 2; ++axis) {
        Calculate(root, axis);
        Control(root, axis);
    }
}

}  // namespace engine
