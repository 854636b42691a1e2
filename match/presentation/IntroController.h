#pragma once

#include "frame/spine/SceneSingleton.h"

// Stand-in until the match intro lands; it replaces this file with the real controller. Until then the
// keeper's laugh requests (an animation event of his intro clip) are only counted.
class IntroController : public SceneSingleton<IntroController> {
public:
    void PlayGoalkeeperLaugh() { ++goalkeeperLaughRequests; }

    int goalkeeperLaughRequests = 0;

protected:
    void OnAwake() override {}
};
