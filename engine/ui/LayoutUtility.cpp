/*
 * Reduces the opinions of an object's enabled layout elements to one number per kind of size and
 * axis. The getters only choose which member to read; Property does the weighing.
 */
#include "engine/ui/LayoutUtility.h"

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float Property(const RectTransform* rect, const std::function<float(const ILayoutElement&)>& get,
               float fallback) {
    if (!rect) return fallback;
    float value = fallback;
    int bestPriority = -2147483647;
    for (ILayoutElement* e : rect->gameObject()->GetComponents<ILayoutElement>()) {
        if (auto* b = dynamic_cast<Behaviour*>(e); b && !b->isActiveAndEnabled()) continue;
        int priority = e->layoutPriority();
        if (priority < bestPriority) continue;
        float v = get(*e);
        // Skipped before bestPriority moves, so an element without an opinion does not block lower
        // ones. Offers of 50 and 80 at priority 0 and 30 at priority 1 give 30; if priority 1
        // offers -1 instead, 80 stands.
        if (v < 0.0f) continue;
        if (priority > bestPriority) {
            bestPriority = priority;
            value = v;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* rect, int axis) {
    return Property(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, int axis) {
    float min = GetMinSize(rect, axis);
    float preferred = Property(
        rect,
        [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); },
        0.0f);
    // A min of 100 with a preferred size of 60 yields 100.
    return min > preferred ? min : preferred;
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, int axis) {
    return Property(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); },
        0.0f);
}

}  // namespace engine
