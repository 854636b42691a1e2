#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenHandle.h"

// On every character model: the way to its animator for the match and the screens, and the locked look
// (the model's materials dithered) that a not-yet-owned character can wear.
class CharatcerSkinController : public engine::Behaviour {
public:
    static constexpr const char* DitherProperty = "_Dither";
    static constexpr float UnlockSeconds = 0.5f;

    // Scene data.
    std::vector<engine::Ref<engine::SkinnedMeshRenderer>> skinnedMeshRenderers;
    engine::Ref<engine::Animator> characterAnimator;
    float defaultDither = 0.0f;
    float maxDither = 0.3f;

    // The shader property the locked look writes, taken when the look is applied (our materials name their
    // properties, so the name stands in for a property id).
    std::string colorStaturationID;
    // Per renderer (by its id): the material it had before the locked look, and its locked copy.
    std::unordered_map<engine::ObjectId, std::shared_ptr<engine::Material>> originalMaterials;
    std::unordered_map<engine::ObjectId, std::shared_ptr<engine::Material>> lockedMaterials;
    bool lockedVisualsLoaded = false;

    // The renderers that are still there.
    std::vector<engine::SkinnedMeshRenderer*> Renderers() const;
    engine::Animator* CharacterAnimator() const { return characterAnimator.Get(); }

    // Animator operations; nothing happens on a model without an animator.
    void SetAnimationVariant(int stateHash, int val);
    void SetAnimationTrigger(int stateHash);
    void SetBoolParam(int paramHash, bool value);

    // Puts the locked look on (once: nothing when it is on already).
    void SetLockedVisuals();
    // Takes the locked look off, at once or fading the dither back over UnlockSeconds; nothing when it is
    // not on.
    void ResetLockedVisuals(bool animated);
    // Drops the locked copies of the materials.
    void ResetLockedMaterials();

protected:
    void OnDestroy() override;

private:
    void PutOriginalMaterialsBack();

    engine::Tweener<float> unlocking_;
};
