#pragma once

#include "frame/spine/SceneSingleton.h"

// The match and minigame scenes' companion of the gameplay event hub: when its scene goes away it drops the
// handlers of the scene's events (see GameplayCallbacks::UnregisterSceneEvents), and it carries the intro
// tutorial's hold on the bot's shot.
class GameplayEventsController : public SceneSingleton<GameplayEventsController> {
public:
    // Set by the in-game tutorial while a step blocks input; in the intro match the bot waits while it is
    // set.
    bool blockBotShot = false;

protected:
    void OnAwake() override {}
    void OnDestroy() override;
};
