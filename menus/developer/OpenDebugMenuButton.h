#pragma once

#include "engine/core/Behaviour.h"

// The developer menu's button. The shipped game has no developer menu, so the button removes its own
// object as soon as it is created.
class OpenDebugMenuButton : public engine::Behaviour {
public:
    void OnClick();

protected:
    void Awake() override { CheckIsEnabled(); }

private:
    void CheckIsEnabled();
};
