#pragma once

#include "frame/spine/PersistentSingleton.h"

// A screenshot hook kept in the first scene; nothing takes screenshots through it yet.
class CameraScreenshot : public PersistentSingleton<CameraScreenshot> {
public:
    int resWidth = 2550;
    int resHeight = 3300;

protected:
    void OnAwake() override {}
    void ResetInstance() override {}
};
