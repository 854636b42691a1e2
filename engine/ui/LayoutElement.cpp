/*
 * Gives the object a RectTransform on waking and passes changed size wishes to the rebuild queue,
 * unless it is being destroyed.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::Awake() {
    RectTransform::Ensure(gameObject());
}

void LayoutElement::SetDirty() {
    if (!gameObject() || IsDestroying()) return;
    LayoutRebuilder::MarkLayoutForRebuild(RectTransform::Ensure(gameObject()));
}

}  // namespace engine
