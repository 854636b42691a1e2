#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "frame/spine/SceneSingleton.h"
#include "frame/ui/BagUIRefs.h"

// The 3D bag of the rewards reveal in the menu scene: spawns the bag's model, plays its entrance, opens it on
// the first tap, pushes an item out per further card, shows it open at the end and removes it when the
// reveal closes. The model's own animation graph does the motion; this fires its triggers and times the
// entrance, idle and opening particles and the shadow.
class BagUnlockAnimationController : public SceneSingleton<BagUnlockAnimationController> {
public:
    static constexpr const char* openTrigger = "Open";
    static constexpr const char* pushItemTrigger = "PushItem";
    static constexpr const char* doneTrigger = "Done";
    static inline int openTriggerId = 0;
    static inline int pushItemTriggerId = 0;
    static inline int doneTriggerId = 0;

    // Scene data.
    engine::Ref<engine::GameObject> cameraContainer;
    engine::Ref<engine::GameObject> bagContainer;
    engine::Ref<engine::GameObject> lightsContainer;
    const BagUIRefs* bagPrefabs = nullptr;  // shipped table; outlives the scene
    engine::Ref<engine::Transform> shadowScaleContainer;
    engine::Ref<engine::GameObject> introParticles;
    engine::Ref<engine::GameObject> idleParticles;
    engine::Ref<engine::GameObject> openParticles;

    engine::Ref<engine::Animator> bagInstanceAnimator;

    // Replaces any earlier model with the id's (the default bag's for an empty or unknown id), hidden until
    // the entrance.
    void SpawnBag(const std::string& bagModelId);
    void ShowBagUnlock();
    void OnBagTap();
    void ShowOpenParticlesImmedietlyAndKeepBagOpen();
    void SetBagOpened();
    void HideBag();

    bool HasBagModel() const { return static_cast<bool>(bagInstanceAnimator); }
    bool IsEntranceRunning() const { return showBagCoroutine.IsRunning(); }

protected:
    void OnAwake() override;

private:
    engine::Routine ShowBagRoutine();
    engine::Routine ShowIdleParticles(float delay);
    engine::Routine ShowOpenParticles(float delay);
    engine::Routine HideRoutine();
    void StopParticleRoutines();
    void Fire(int triggerId);

    engine::RoutineHandle showBagCoroutine;
    engine::RoutineHandle showIdleParticlesCoroutine;
    engine::RoutineHandle showOpenParticlesCoroutine;
};
