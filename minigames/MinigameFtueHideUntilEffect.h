#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "minigames/MinigameFtueStep.h"

// Hides its object until its tutorial step starts, and again once a later step completes.
class MinigameFtueHideUntilEffect : public engine::Behaviour {
public:
    MinigameFtueStep step = MinigameFtueStep::Intro;
    engine::Ref<engine::GameObject> container;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStepStart(MinigameFtueStep started);
    void OnStepComplete(MinigameFtueStep completed);
};
