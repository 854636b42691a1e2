#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "frame/spine/CallbackGenerics.h"
#include "minigames/MinigameFtuePanel.h"
#include "minigames/MinigameFtueStep.h"

// A minigame's first-play tutorial: up to three steps, each with its panel; the steps without a panel are
// skipped. The kick controller starts it with Intro and waits for FtueCompleteEvent.
class MinigameFtueContainer : public engine::Behaviour {
public:
    std::vector<std::string> panelPrefabs;  // templates with a MinigameFtuePanel at their root
    std::map<MinigameFtueStep, engine::Ref<MinigameFtuePanel>> panelsByStep;

    static inline GenericVoidDelegate<MinigameFtueStep> StepStartRequestEvent;
    static inline GenericVoidDelegate<MinigameFtueStep> StepCompleteRequestEvent;
    static inline GenericVoidDelegate<MinigameFtueStep> StepStartEvent;
    static inline GenericVoidDelegate<MinigameFtueStep> StepCompleteEvent;
    static inline EmptyVoidDelegate FtueCompleteEvent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStepStartRequest(MinigameFtueStep step);
    void OnStepCompleteRequest(MinigameFtueStep step);

    bool panelsMade_ = false;
};
