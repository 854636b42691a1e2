#pragma once

#include "frame/spine/CallbackGenerics.h"

// The scene-transition manager's two scene events, kept here so that managers built before it (the
// frame-rate policy) can listen without knowing it. The scene-transition manager raises OnMenuLoad just
// before it activates the menu scene and OnGameLoad once a match scene has been activated. The events live
// for the whole run; a soft reboot drops their listeners with every other event's.
class SceneLoadEvents {
public:
    static EmptyVoidDelegate OnMenuLoad;
    static EmptyVoidDelegate OnGameLoad;
};
