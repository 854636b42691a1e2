#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/spine/SceneSingleton.h"

class InputManager;
class UIInputBlocker;

// The round timer of the targets minigame: after a short grace it counts the level's round time down,
// reports the time left every frame and, when it runs out, drops the line being drawn and signals a time-out.
// It starts on each new round the controller announces.
class KickTimerMinigame : public SceneSingleton<KickTimerMinigame> {
public:
    // A round time below this is taken as a fault of the level and replaced by the fallback.
    static constexpr float MinimumRoundDuration = 1.0f;
    static constexpr float FallbackRoundDuration = 5.0f;
    // UI input stays blocked this long after a time-out.
    static constexpr float TimeoutInputBlockSeconds = 0.1f;

    float gracePeriod = 0.5f;
    engine::Ref<InputManager> inputManager;
    engine::RoutineHandle timer;
    float remainingTime = 0.0f;
    float roundDuration = 5.0f;
    bool paused = false;

    bool IsRunning() const { return static_cast<bool>(timer); }
    // Whether the timer holds the UI input blocked now.
    bool IsBlockingInput() const { return static_cast<bool>(blockedInput_); }
    void StopTimerCoroutine();

protected:
    void OnAwake() override {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnReadyToStartKick();
    void OnTrajectoryCreated(std::shared_ptr<class KickEventData> kick);
    void OnGameFinished();
    void OnAppResumedFromBackground(float seconds);
    void OnGamePaused() { paused = true; }
    void OnGameResumed() { paused = false; }
    engine::Routine KickTimerCoroutine();
    engine::Routine ReleaseInputLater();
    void BlockInput();
    void ReleaseInput();
    static bool GameFinished();

    engine::Ref<UIInputBlocker> blockedInput_;
    engine::RoutineHandle release_;
};
