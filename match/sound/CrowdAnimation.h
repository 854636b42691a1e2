#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class KickEventData;
class PlayerData;
struct ShotResultData;

// Drives the animated crowd with triggers: the intro, idle at the first turn, standing up at every kick,
// celebrating a goal and groaning at anything else.
class CrowdAnimation : public engine::Behaviour {
public:
    static constexpr const char* celebrationTrigger = "Celebration";
    static constexpr const char* failTrigger = "Fail";
    static constexpr const char* introTrigger = "Intro";
    static constexpr const char* idleTrigger = "Idle";
    static constexpr const char* standUpTrigger = "StandUp";

    CrowdAnimation();

    engine::Ref<engine::Animator> crowdController;  // the animator on the same object
    bool isFirstShot = true;
    bool addedListeners = false;

    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player);
    void OnBallMovementStarted(std::shared_ptr<KickEventData> kickEventData);
    void OnShotResult(const ShotResultData& shot);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine ListenWhenReady();
    void Fire(int trigger);

    int celebrationHash_, failHash_, introHash_, idleHash_, standUpHash_;
};
