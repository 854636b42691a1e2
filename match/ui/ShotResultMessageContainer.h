#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

// One side's message for one shot outcome: its text, an optional animated copy of it, its background.
class ShotResultMessageContainer : public engine::Behaviour {
public:
    // Scene data.
    engine::Ref<engine::Label> textRef;
    engine::Ref<engine::Label> specialAnimatedText;  // may be absent
    engine::Ref<engine::Image> backgroundRef;        // look only

    void SetText(const std::string& text);
};
