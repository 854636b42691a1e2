#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "match/keeper/GoalkeeperMinigame.h"

// Points the tutorial's hand at the save minigame while it runs: on its start the hint moves to the
// widget's position and the hand shows; on its end the hand hides.
class FindGoalkeeperMinigame : public engine::Behaviour {
public:
    // The animated pointing hand of the tutorial overlays; only switched on and off from here.
    engine::Ref<engine::GameObject> handMoveBehaviour;

    // The scene's widget, found on first use.
    GoalkeeperMinigame* goalkeeperMinigameRef();

    void OnMinigameStarted(engine::Vector2 anchoredPosition);
    void OnMinigameEnded();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowHand(bool shown);

    engine::Ref<GoalkeeperMinigame> _goalkeeperMinigameRef;
};
