#pragma once

#include "frame/spine/SceneSingleton.h"

// Stand-in until the match intro lands; it replaces this file with the real intro controller (pans over
// both players and the keeper, skipped by a tap). Here an intro is pending from creation until a mode
// cancels it, and a tap may skip it while it is pending; the keeper's laugh requests (an animation event of
// his intro clip) are only counted.
class IntroController : public SceneSingleton<IntroController> {
public:
    // An intro is pending or running: the touch input and the kick controller's start-up wait while it is.
    bool WillShowIntro() const { return willShowIntro; }
    // Modes without an intro end the wait here.
    void CancelIntro() { willShowIntro = false; }
    // Whether a tap would skip the intro now.
    bool ReactToClick() const { return willShowIntro; }
    void PlayGoalkeeperLaugh() { ++goalkeeperLaughRequests; }

    bool willShowIntro = true;
    int goalkeeperLaughRequests = 0;

protected:
    void OnAwake() override { willShowIntro = true; }
};
