#pragma once

#include "frame/spine/SceneSingleton.h"

// Stand-in until the free-kick match lands; it replaces this file with the real camera controller.
// Switches and moves the match cameras; a soft reboot keeps its object on while it clears the scene, so the
// curtain stays visible.
class CameraController : public SceneSingleton<CameraController> {
protected:
    void OnAwake() override {}
};
