#pragma once

#include <string>

#include "match/keeper/GoalKeeperController.h"

enum class GoalKeeperVariant { Gladiator = 0, Gorilla = 1, Human = 2, Samurai = 3 };

// A developer's scene for watching the keeper's moves: it loads the chosen keeper model and plays his
// intro, idle, ready and side steps from buttons. It takes no part in any match.
class GoalKeeperActionsPreview : public GoalKeeperController {
public:
    GoalKeeperVariant selectedGoalKeeper = GoalKeeperVariant::Gladiator;
    float scaleAnimSpeed = 1.0f;
    bool enableDelayBreak = false;

    // The member's name, which is the keeper id it loads.
    static std::string VariantName(GoalKeeperVariant variant);

    void Intro();
    void ResetGK();
    void Ready();
    void MoveLeft();
    void MoveRight();

protected:
    void Start() override;
};
