#pragma once

#include "frame/spine/SceneSingleton.h"

// Stand-in until the crowd and in-match sound land; they replace this file with the real manager, the
// single entry point of the match's short sound effects. Until then a footstep request is only counted.
class InGameSoundManager : public SceneSingleton<InGameSoundManager> {
public:
    void PlayCharacterFootstepSound() { ++footstepRequests; }

    int footstepRequests = 0;

protected:
    void OnAwake() override {}
};
