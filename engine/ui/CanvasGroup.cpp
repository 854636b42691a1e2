/*
 * Combines the groups on an object and its ancestors into one alpha, one interaction flag and one
 * raycast flag. The three static queries share ForEachGroup, passing it a visitor that accumulates
 * the answer and says whether to go on. Nothing is cached, so each query walks the hierarchy
 * afresh. A change of interactability, of parent-ignoring or of the enabled state refreshes the
 * selectables below, while a new alpha is only stored.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Walks the enabled groups that have a say over an object, nearest first; stops when visit returns false.
template <class Visit>
void ForEachGroup(const GameObject* gameObject, Visit visit) {
    if (!gameObject) return;
    for (const Transform* t = gameObject->transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!visit(*group)) return;
            // Only noted here and acted on after the loop, so other groups on the same object are
            // still visited.
            if (group->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = Mathf::Clamp01(alpha);
}

void CanvasGroup::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    NotifyChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    if (ignoreParentGroups_ == value) return;
    ignoreParentGroups_ = value;
    NotifyChanged();
}

float CanvasGroup::EffectiveAlpha(const GameObject* gameObject) {
    // With no group the result stays 1; groups of 0.5 and 0.4 give 0.2.
    float alpha = 1.0f;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) {
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject* gameObject) {
    bool allowed = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) {
        if (!g.interactable()) allowed = false;
        // Returning false ends the walk, as one refusal settles the answer.
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* gameObject) {
    bool allowed = true;
    ForEachGroup(gameObject, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts()) allowed = false;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::OnEnable() {
    NotifyChanged();
}

void CanvasGroup::OnDisable() {
    NotifyChanged();
}

void CanvasGroup::NotifyChanged() {
    if (!gameObject()) return;
    for (Selectable* s : gameObject()->GetComponentsInChildren<Selectable>(true)) s->RefreshTransition();
}

}  // namespace engine
