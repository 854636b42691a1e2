#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

// Alpha and input switches for a whole subtree. Enabled groups from an object up through its parents
// combine: alphas multiply, and any group that refuses interaction or raycasts refuses them for everything
// below it. A group with ignoreParentGroups stops the climb: the groups above it have no say.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts_ = value; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool value);

    // The combined values for an object (its own groups included).
    static float EffectiveAlpha(const GameObject* gameObject);
    static bool AllowsInteraction(const GameObject* gameObject);
    static bool AllowsRaycasts(const GameObject* gameObject);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Selectables below take on the new interaction state (their look follows it).
    void NotifyChanged();

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
