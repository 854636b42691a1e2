/*
 * Moves the battle pass tutorial along while the component is enabled: a completed step is looked
 * up in a fixed chain, and its successor, if there is one, is requested from the tutorial manager.
 */
#include "menus/battlepass/BattlePassFtueListener.h"

using FtueStep = FTUEManager::FtueStep;

std::optional<FtueStep> BattlePassFtueListener::NextStep(FtueStep completed) {
    switch (completed) {
        case FtueStep::StepBattlePassEventMenu:
            return FtueStep::StepBattlePassDetails;
        case FtueStep::StepBattlePassDetails:
            return FtueStep::StepBattlePassProgress;
        case FtueStep::StepBattlePassProgress:
            return FtueStep::StepBattlePassClaimReward;
        // The claim step ends the chain, and a completed step from outside it lands here too;
        // neither requests anything.
        default:
            return std::nullopt;
    }
}

void BattlePassFtueListener::OnStepCompleted(FtueStep step) {
    if (const auto next = NextStep(step))
        if (FTUEManager* tutorial = FTUEManager::instance()) tutorial->RequestShowStep(*next);
}

void BattlePassFtueListener::OnEnable() {
    FTUEManager::StepCompletedEvent.Register<&BattlePassFtueListener::OnStepCompleted>(this);
}

void BattlePassFtueListener::OnDisable() {
    FTUEManager::StepCompletedEvent.Unregister<&BattlePassFtueListener::OnStepCompleted>(this);
}
