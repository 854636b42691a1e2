#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class MinigameTargetsLevel;

// The round countdown of the targets minigame beside the score block: a bar filling over the round and the
// 3-2-1 digits of the match's shot timer. It hides while the game is paused and when the shot is drawn.
class MinigameShotTimerUI : public engine::Behaviour {
public:
    enum class State { None = 0, Three = 1, Two = 2, One = 3 };

    // Used when neither the timer nor the level has a round time of at least a second.
    static constexpr float FallbackRoundDuration = 5.0f;

    // Scene data.
    engine::Ref<engine::GameObject> timerFrame;  // the bar's frame
    engine::Ref<engine::Image> inGameTimerProgressBar;
    engine::Ref<engine::GameObject> shootInObject;
    engine::Ref<MinigameTargetsLevel> targetsLevel;  // the round time; the scene's active level when unset
    engine::Ref<engine::GameObject> three;
    engine::Ref<engine::GameObject> two;
    engine::Ref<engine::GameObject> one;

    bool paused = false;
    float roundDuration = -1.0f;
    State currentState = State::None;

    void OnKickTimerMinigameUpdated(float timeRemaining);
    void HideAll();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGamePaused();
    void OnGameResumed() { paused = false; }
    void OnTrajectoryCreated(std::shared_ptr<class KickEventData> kick);
    void SetState(State state);
    void UpdateVisuals();
    void AnimateCount(engine::GameObject* digit);
};
