#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
}

class GoalkeeperMinigame;
class KickEventData;
class PlayerData;
struct ShotResultData;

// Plays the local side of a free-kick match through the touch input, for headless runs (autoplay, tests,
// benchmarks): on each local turn, after a short wait, it drags from the ball to a point of the goal, both
// projected through the live main camera; on each of the opponent's shots it taps the save circles at a
// phase of the save minigame, or never. Aim, swipe length and waits come from its own seed, so one seed
// plays one way; the match's streams are left alone. It adds no input facility: it injects touches as a
// finger would.
class ScriptedPlayer : public engine::Behaviour {
public:
    static constexpr int FingerId = 0;

    // Before the first frame.
    std::uint32_t seed = 1;
    bool playLocalTurns = true;
    // A tap while the preview still shows rates full skill in the intro's and the league's timings: the
    // intro's defending phase repeats a kick until it is kept out, and only a well-timed tap reaches it.
    static constexpr float GoodSavePhase = 0.1f;
    // The tap's moment in the save minigame, as a fraction of its preview plus duration; none: no tap.
    std::optional<float> savePhase = GoodSavePhase;
    // Each shot's outcome and the final score go to the log.
    bool logShots = false;
    // At the end of a match it taps the end screen's continue button once it has popped in, which goes
    // back to the menu.
    bool pressContinueAtEnd = false;

    int dragsStarted = 0;
    int savesTapped = 0;
    int continuesTapped = 0;

    // The middle of a UI object on screen, where a finger taps it.
    static engine::Vector2 CentreOnScreen(engine::GameObject* object);
    // The save circles of the match's HUD while they show, else null.
    static GoalkeeperMinigame* ShownSaveWidget();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnReadyToStartFreeKick(std::shared_ptr<PlayerData> player);
    void OnGoalkeeperMinigameStarted(engine::Vector2 at);
    void OnShotResult(const ShotResultData& shot);
    void OnGameFinished();
    engine::Routine PlayTurn(std::shared_ptr<KickEventData> turn);
    engine::Routine TapSave();
    // Taps through the intro's coach wherever a step waits for a tap.
    engine::Routine TapThroughCoach();
    engine::Routine PressContinue();

    engine::RandomSource random_{1u};
    engine::RoutineHandle pressingContinue_;
};
