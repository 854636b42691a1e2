#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "meta/progress/FTUEManager.h"

// Chains the battle pass tutorial: events menu -> details -> progress -> claim.
class BattlePassFtueListener : public engine::Behaviour {
public:
    // The step to ask for once that one is completed, or none.
    static std::optional<FTUEManager::FtueStep> NextStep(FTUEManager::FtueStep completed);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStepCompleted(FTUEManager::FtueStep step);
};
