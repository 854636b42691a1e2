#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

// Shows "version (build)" on the label it sits on.
class ShowVersion : public engine::Behaviour {
public:
    engine::Ref<engine::Label> _text;

protected:
    void Awake() override;
    void Start() override;
};
