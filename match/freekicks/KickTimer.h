#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/spine/SceneSingleton.h"

class ConfigMain;
class InputManager;
class KickEventData;
class PlayerData;

// Limits the time a player has for a kick in league and tournament matches: every turn gets a grace
// period, then the turn time counts down frame by frame for the HUD; when it runs out the drawing in
// progress is dropped and OnKickTimeout makes the kick controller register a time-out. Time the app spends
// in the background during the local player's turn counts against him, from the moment his turn starts.
// The intro match has no timer.
class KickTimer : public SceneSingleton<KickTimer> {
public:
    // How long the input stays blocked after a time-out (seconds).
    static constexpr float TimeoutInputBlockSeconds = 0.1f;

    // Scene data.
    std::shared_ptr<const ConfigMain> config;
    engine::Ref<InputManager> inputManager;

    engine::RoutineHandle timer;  // the running countdown, or none
    float remainingTime = 0.0f;
    std::shared_ptr<PlayerData> currentPlayer;  // whose turn is timed, from the start of its countdown

    bool IsCounting() const { return timer.IsRunning(); }
    bool HandlersRegistered() const { return handlersRegistered_; }

protected:
    void OnAwake() override;
    void OnDisable() override;

private:
    engine::Routine SetUp();
    engine::Routine Countdown(std::shared_ptr<PlayerData> player);
    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void OnAppResumedFromBackground(float seconds);
    void StopCountdown();
    void Unregister();

    bool handlersRegistered_ = false;
};
