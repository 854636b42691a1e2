#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// One feedback banner: its object and its text.
class ShotResultMessageContainer : public engine::Behaviour {
public:
    engine::Ref<engine::Label> label;  // optional
    std::string text;

    void SetText(std::string value);
};
