#pragma once

#include "engine/core/Behaviour.h"
#include "meta/competition/TournamentManager.h"
#include "meta/progress/FTUEManager.h"

// Chains the tournament tutorial: the details step leads to the rewards step, and the rewards step to the
// step that fits the tournament's state (join, cannot join, soon, nothing).
class TournamentFtueListener : public engine::Behaviour {
public:
    using FtueStep = FTUEManager::FtueStep;

    // The state is read from the hub's manager on each step; this only says that there is one.
    void Init(const TournamentManager* tournamentManager) { hasManager_ = tournamentManager != nullptr; }

    // The step the tournament's state leads to after the rewards step; StepNone when none does.
    static FtueStep StepForState(TournamentManager::EventState state);
    // Hides the four state steps, then shows the one the state leads to unless it is completed. The
    // tournament screen does the same when it refreshes.
    static void ShowStepForState(FTUEManager& tutorial, TournamentManager::EventState state);
    void OnStepComplete(FtueStep step);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool hasManager_ = false;
    bool listening_ = false;
};
