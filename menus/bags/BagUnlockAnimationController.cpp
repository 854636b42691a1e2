/*
 * Takes the 3D bag from a hidden model to an opened bag and away again, with short routines timing
 * the particles. SpawnBag leaves an inactive model and keeps its animator; ShowBagUnlock then
 * brings in lights, bag and shadow, and the tap methods fire triggers while rescheduling the burst
 * and idle effects. The animator reference doubles as the sign that a bag exists: without it the
 * entrance and the tap methods return early, so spawning has to come first.
 */
#include "menus/bags/BagUnlockAnimationController.h"

#include <vector>

#include "engine/core/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "frame/ui/UiRefs.h"

namespace {

constexpr float kShadowDuration = 0.25f;
constexpr float kIdleAfterEntrance = 0.5f;
// Both delays count in seconds from the tap. Starting the idle effect also switches the burst off,
// so a burst begun at 0.5 gets half a second before the idle effect replaces it at 1.0.
constexpr float kBurstAfterTap = 0.5f;
constexpr float kIdleAfterTap = 1.0f;

using ui_refs::SetActive;

// Copies the child pointers before destroying any, so the index loop never walks a list that is
// being changed.
void DestroyChildren(engine::GameObject* parent) {
    if (parent == nullptr) return;
    std::vector<engine::GameObject*> children;
    engine::Transform* transform = parent->transform();
    for (int i = 0; i < transform->childCount(); ++i)
        children.push_back(transform->GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

}  // namespace

void BagUnlockAnimationController::OnAwake() {
    // The ids are static and zero means not hashed yet, so a later instance reuses them.
    if (openTriggerId == 0) openTriggerId = engine::Animator::StringToHash(openTrigger);
    if (pushItemTriggerId == 0) pushItemTriggerId = engine::Animator::StringToHash(pushItemTrigger);
    if (doneTriggerId == 0) doneTriggerId = engine::Animator::StringToHash(doneTrigger);
    SetActive(cameraContainer, false);
    SetActive(lightsContainer, false);
    SetActive(bagContainer, false);
}

void BagUnlockAnimationController::SpawnBag(const std::string& bagModelId) {
    if (engine::Transform* shadow = shadowScaleContainer.Get()) shadow->SetLocalScale({0.0f, 0.0f, 0.0f});
    engine::GameObject* parent = bagContainer.Get();
    DestroyChildren(parent);
    // Cleared before the checks below, so a failed spawn cannot leave the reference on the old
    // bag.
    bagInstanceAnimator.Reset();
    if (parent == nullptr || bagPrefabs == nullptr) return;
    engine::GameObject* bag =
        engine::Templates::Instantiate(bagPrefabs->GetBag3DPrefab(bagModelId), parent->transform());
    engine::Animator* animator = bag ? bag->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (animator == nullptr) return;
    bagInstanceAnimator = animator;
    animator->gameObject()->SetActive(false);
}

void BagUnlockAnimationController::ShowBagUnlock() {
    // A call during a running entrance is ignored; a second run would shrink the shadow back to
    // zero midway.
    if (!showBagCoroutine.IsRunning()) showBagCoroutine = StartRoutine(ShowBagRoutine());
}

engine::Routine BagUnlockAnimationController::ShowBagRoutine() {
    if (!bagInstanceAnimator) co_return;
    if (engine::Transform* shadow = shadowScaleContainer.Get()) shadow->SetLocalScale({0.0f, 0.0f, 0.0f});
    co_await engine::NextFrame{};
    SetActive(lightsContainer, true);
    SetActive(bagContainer, true);
    // Looked up again because the bag may have gone during the frame's wait.
    if (engine::Animator* animator = bagInstanceAnimator.Get()) animator->gameObject()->SetActive(true);
    if (engine::Transform* shadow = shadowScaleContainer.Get())
        engine::Tweens::Scale(shadow, 1.0f, kShadowDuration);
    SetActive(introParticles, true);
    showIdleParticlesCoroutine = StartRoutine(ShowIdleParticles(kIdleAfterEntrance));
    showBagCoroutine = {};
}

void BagUnlockAnimationController::Fire(int triggerId) {
    if (engine::Animator* animator = bagInstanceAnimator.Get()) animator->SetTrigger(triggerId);
}

void BagUnlockAnimationController::StopParticleRoutines() {
    if (showIdleParticlesCoroutine) StopRoutine(showIdleParticlesCoroutine);
    if (showOpenParticlesCoroutine) StopRoutine(showOpenParticlesCoroutine);
    showIdleParticlesCoroutine = {};
    showOpenParticlesCoroutine = {};
}

void BagUnlockAnimationController::OnBagTap() {
    if (!bagInstanceAnimator) return;
    Fire(openTriggerId);
    SetActive(idleParticles, false);
    StopParticleRoutines();
    showOpenParticlesCoroutine = StartRoutine(ShowOpenParticles(kBurstAfterTap));
    showIdleParticlesCoroutine = StartRoutine(ShowIdleParticles(kIdleAfterTap));
}

void BagUnlockAnimationController::ShowOpenParticlesImmedietlyAndKeepBagOpen() {
    if (!bagInstanceAnimator) return;
    Fire(pushItemTriggerId);
    // Pushes can come faster than the timers run out. With a push 0.4 seconds after the tap, the
    // new burst is due at 0.9, and the tap's idle start, if left running, would switch it off at
    // 1.0.
    StopParticleRoutines();
    showOpenParticlesCoroutine = StartRoutine(ShowOpenParticles(kBurstAfterTap));
    showIdleParticlesCoroutine = StartRoutine(ShowIdleParticles(kIdleAfterTap));
}

void BagUnlockAnimationController::SetBagOpened() {
    if (!bagInstanceAnimator) return;
    Fire(doneTriggerId);
    // Cancelled before the effects go off, or a pending start could bring one back over the opened
    // bag.
    StopParticleRoutines();
    SetActive(idleParticles, false);
    SetActive(openParticles, false);
}

void BagUnlockAnimationController::HideBag() {
    StartRoutine(HideRoutine());
    if (showIdleParticlesCoroutine) StopRoutine(showIdleParticlesCoroutine);
    showIdleParticlesCoroutine = {};
    // A hide while the entrance runs ends the entrance too, so the next bag's entrance can start.
    if (showBagCoroutine) StopRoutine(showBagCoroutine);
    showBagCoroutine = {};
}

engine::Routine BagUnlockAnimationController::ShowIdleParticles(float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    SetActive(idleParticles, true);
    SetActive(openParticles, false);
}

engine::Routine BagUnlockAnimationController::ShowOpenParticles(float delay) {
    if (delay > 0.0f) co_await engine::WaitSeconds{delay};
    engine::GameObject* burst = openParticles.Get();
    if (burst == nullptr) co_return;
    // Activating an active object does nothing, so a burst still showing from the previous push is
    // restarted by hand.
    if (burst->activeInHierarchy())
        if (auto* particles = burst->GetComponent<engine::ParticleSystem>()) {
            particles->Stop();
            particles->Play();
        }
    burst->SetActive(true);
}

engine::Routine BagUnlockAnimationController::HideRoutine() {
    if (!bagInstanceAnimator) co_return;
    SetActive(lightsContainer, false);
    SetActive(bagContainer, false);
    DestroyChildren(bagContainer.Get());
    bagInstanceAnimator.Reset();
    co_await engine::NextFrame{};
    SetActive(cameraContainer, false);
    SetActive(introParticles, false);
    SetActive(idleParticles, false);
    SetActive(openParticles, false);
}
