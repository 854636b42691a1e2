#pragma once

// Some match timings are shorter in the intro match. They apply when the manager hub exists and the match
// scene's initialiser holds an intro match; without a hub (a test scene) the usual timings hold.
class IntroMatchTimings {
public:
    static bool InEffect();
};
