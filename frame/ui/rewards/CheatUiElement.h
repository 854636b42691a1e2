#pragma once

#include "engine/core/Behaviour.h"

// Marks a developer-only control: it removes its own object as soon as it is created.
class CheatUiElement : public engine::Behaviour {
protected:
    void Awake() override;
};
