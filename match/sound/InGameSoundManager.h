#pragma once

#include "frame/spine/SceneSingleton.h"

// Stand-in until the crowd and in-match sound land; they replace this file with the real manager, the
// single entry point of the match's short sound effects. Until then sound requests are only counted.
class InGameSoundManager : public SceneSingleton<InGameSoundManager> {
public:
    void PlayCharacterFootstepSound() { ++footstepRequests; }
    void PlayGoalKeeperGruntSound() { ++goalkeeperGruntRequests; }
    void OnGoalkeeperLongJump() { ++goalkeeperLongJumpRequests; }

    int footstepRequests = 0;
    int goalkeeperGruntRequests = 0;
    int goalkeeperLongJumpRequests = 0;

protected:
    void OnAwake() override {}
};
