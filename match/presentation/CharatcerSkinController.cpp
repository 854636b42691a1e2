/*
 * Forwards animator calls and swaps each live renderer between its original material and a
 * dithered copy. SetLockedVisuals records the originals and puts the copies on; ResetLockedVisuals
 * puts the originals back, at once or after a tween has faded the copies. The two material maps
 * are keyed by renderer id and link these steps, so the originals must stay recorded until they
 * are back on.
 */
#include "match/presentation/CharatcerSkinController.h"

#include "engine/tween/Tweens.h"

std::vector<engine::SkinnedMeshRenderer*> CharatcerSkinController::Renderers() const {
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    for (const engine::Ref<engine::SkinnedMeshRenderer>& renderer : skinnedMeshRenderers)
        if (engine::SkinnedMeshRenderer* live = renderer.Get()) renderers.push_back(live);
    return renderers;
}

void CharatcerSkinController::SetAnimationVariant(int stateHash, int val) {
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetInteger(stateHash, val);
}

void CharatcerSkinController::SetAnimationTrigger(int stateHash) {
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetTrigger(stateHash);
}

void CharatcerSkinController::SetBoolParam(int paramHash, bool value) {
    if (engine::Animator* animator = characterAnimator.Get()) animator->SetBool(paramHash, value);
}

void CharatcerSkinController::SetLockedVisuals() {
    if (lockedVisualsLoaded) return;
    // An unlock still fading ends first, so the originals are back on before they are recorded again.
    if (unlocking_.IsActive()) unlocking_.Kill(true);
    lockedVisualsLoaded = true;
    ResetLockedMaterials();
    colorStaturationID = DitherProperty;
    originalMaterials.clear();
    for (engine::SkinnedMeshRenderer* renderer : Renderers()) {
        std::shared_ptr<engine::Material> original = renderer->sharedMaterial();
        // The original may be shared with other renderers, so the dither is written to a copy and
        // only this model changes its look.
        auto locked = std::make_shared<engine::Material>(*original);
        locked->SetFloat(colorStaturationID, maxDither);
        originalMaterials[renderer->GetInstanceId()] = std::move(original);
        lockedMaterials[renderer->GetInstanceId()] = locked;
        renderer->SetSharedMaterial(std::move(locked));
    }
}

void CharatcerSkinController::ResetLockedVisuals(bool animated) {
    if (!lockedVisualsLoaded) return;
    // Cleared when the fade starts, not when it ends: SetLockedVisuals can then lock again
    // mid-fade, and a second reset during the fade does nothing.
    lockedVisualsLoaded = false;
    if (!animated) {
        PutOriginalMaterialsBack();
        return;
    }
    const engine::Ref<CharatcerSkinController> self(this);
    // The tween's running value, shared by its getter and setter. With the default fields it goes
    // from 0.3 to 0.0, and each step is written to all the locked copies.
    auto dither = std::make_shared<float>(maxDither);
    unlocking_ = engine::Tweens::To([dither] { return *dither; },
                                    [self, dither](float value) {
                                        *dither = value;
                                        if (CharatcerSkinController* skin = self.Get())
                                            for (auto& [renderer, material] : skin->lockedMaterials)
                                                material->SetFloat(skin->colorStaturationID, value);
                                    },
                                    defaultDither, UnlockSeconds);
    unlocking_.SetTarget(this).OnComplete([self] {
        if (CharatcerSkinController* skin = self.Get()) skin->PutOriginalMaterialsBack();
    });
}

void CharatcerSkinController::PutOriginalMaterialsBack() {
    for (engine::SkinnedMeshRenderer* renderer : Renderers()) {
        auto original = originalMaterials.find(renderer->GetInstanceId());
        // A renderer with no recorded original, such as one added to the list after locking, keeps
        // the material it has.
        if (original != originalMaterials.end()) renderer->SetSharedMaterial(original->second);
    }
}

// Empties the map only; it does not change what the renderers wear.
void CharatcerSkinController::ResetLockedMaterials() {
    lockedMaterials.clear();
}

void CharatcerSkinController::OnDestroy() {
    // The fade writes to the locked copies, so it is ended before they are dropped.
    if (unlocking_.IsActive()) unlocking_.Kill();
    ResetLockedMaterials();
}
