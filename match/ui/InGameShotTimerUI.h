#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

class ConfigMain;
class KickEventData;
class PlayerData;

// The local player's kick timer on screen: a bar that fills as the time runs out and a 3-2-1 countdown in
// the last seconds, each digit popping in once as its second starts. Nothing shows on the opponent's turn.
class InGameShotTimerUI : public engine::Behaviour {
public:
    enum class State { None = 0, Three = 1, Two = 2, One = 3 };

    // Scene data.
    engine::Ref<engine::GameObject> inGameTimerProgressBarFrame;
    engine::Ref<engine::Image> inGameTimerProgressBar;
    engine::Ref<engine::GameObject> shootInObject;
    std::shared_ptr<const ConfigMain> config;
    engine::Ref<engine::GameObject> three;
    engine::Ref<engine::GameObject> two;
    engine::Ref<engine::GameObject> one;

    State currentState = State::None;

    // The countdown state for the seconds left (the state at 0 and below is None as well, but then the
    // widget only hides).
    static State StateFor(float timeRemaining);

    void OnPlayerTimerUpdated(std::shared_ptr<PlayerData> player, float timeRemaining);
    void OnTrajectoryCreated(std::shared_ptr<KickEventData> kick);
    void HideAll();
    void SetState(State state);

protected:
    void Awake() override { HideAll(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine AddListeners();
    void UpdateVisuals();
    void AnimateCount(engine::GameObject* target);

    bool listening_ = false;
};
