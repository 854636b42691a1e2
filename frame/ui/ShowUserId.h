#pragma once

#include "engine/core/Behaviour.h"

// Shows the device id on the label it sits on (support asks players for it).
class ShowUserId : public engine::Behaviour {
protected:
    void Start() override;
};
