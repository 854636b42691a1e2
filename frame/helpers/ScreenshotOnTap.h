#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

// A disabled screenshot trigger: its object removes itself as soon as it is created.
class ScreenshotOnTap : public engine::Behaviour {
public:
    void OnScreenshotPressed() {}

protected:
    void Awake() override { engine::Destroy(gameObject()); }
};
