#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "minigames/MinigameFtueStep.h"

// The panel of one tutorial step: shown while its step runs; its close action completes the step.
class MinigameFtuePanel : public engine::Behaviour {
public:
    MinigameFtueStep panelType = MinigameFtueStep::Intro;
    engine::Ref<engine::GameObject> container;

    void HidePanel();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStepStart(MinigameFtueStep step);
    void OnStepComplete(MinigameFtueStep step);
};
