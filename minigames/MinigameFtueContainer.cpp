/*
 * Turns step requests into step notifications and decides which tutorial step follows. A start
 * request is passed on as StepStartEvent; a completion request ends its step, then starts the next
 * one that has a panel or ends the tutorial. The lookup relies on panelsByStep, filled on the
 * first enable.
 */
#include "minigames/MinigameFtueContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "minigames/MinigameFtuePanel.h"

void MinigameFtueContainer::OnEnable() {
    // Panels are made once, so enabling the container again reuses them.
    if (!panelsMade_) {
        panelsMade_ = true;
        for (const std::string& name : panelPrefabs) {
            engine::GameObject* made = engine::Templates::Instantiate(name, transform());
            MinigameFtuePanel* panel = made ? made->GetComponent<MinigameFtuePanel>() : nullptr;
            if (panel == nullptr) {
                engine::Log::Error("MinigameFtueContainer: \"" + name + "\" is no tutorial panel");
                continue;
            }
            if (!panelsByStep.emplace(panel->panelType, panel).second)
                engine::Log::Error("MinigameFtueContainer: a second panel for one step is left out");
        }
    }
    StepStartRequestEvent.Register<&MinigameFtueContainer::OnStepStartRequest>(this);
    StepCompleteRequestEvent.Register<&MinigameFtueContainer::OnStepCompleteRequest>(this);
}

void MinigameFtueContainer::OnDisable() {
    StepStartRequestEvent.Unregister<&MinigameFtueContainer::OnStepStartRequest>(this);
    StepCompleteRequestEvent.Unregister<&MinigameFtueContainer::OnStepCompleteRequest>(this);
}

void MinigameFtueContainer::OnStepStartRequest(MinigameFtueStep step) {
    StepStartEvent.NotifyAction(step);
}

void MinigameFtueContainer::OnStepCompleteRequest(MinigameFtueStep step) {
    StepCompleteEvent.NotifyAction(step);
    // With panels for Intro (0) and Score (2) only, completing Intro skips 1 and starts Score;
    // completing Score reaches 3, which is Length, and ends the tutorial.
    int next = static_cast<int>(step) + 1;
    constexpr int length = static_cast<int>(MinigameFtueStep::Length);
    while (next < length && !panelsByStep.count(static_cast<MinigameFtueStep>(next))) ++next;
    if (next < length)
        StepStartEvent.NotifyAction(static_cast<MinigameFtueStep>(next));
    else
        FtueCompleteEvent.NotifyAction();
}
