/*
 * Chains the tournament tutorial steps: completing the details step requests the rewards step, and
 * completing that one hides the outcome steps and requests the one that matches the tournament's
 * current state. Enable and disable pair the registration with the step event, and listening_
 * keeps it to one registration however often they are called.
 */
#include "menus/competition/TournamentFtueListener.h"

#include "menus/competition/TournamentMenu.h"

using State = TournamentManager::EventState;

// A state without a case, such as StateInRound, gives StepNone, which OnStepComplete takes as
// nothing to show.
TournamentFtueListener::FtueStep TournamentFtueListener::StepForState(State state) {
    switch (state) {
        case State::StateCanJoin:
            return FtueStep::StepTournamentJoin;
        case State::StatePendingJoin:
            return FtueStep::StepTournamentSoon;
        case State::StateCannotJoin:
            return FtueStep::StepTournamentCannotJoin;
        case State::StateNoTournament:
            return FtueStep::StepTournamentNothing;
        default:
            return FtueStep::StepNone;
    }
}

void TournamentFtueListener::OnEnable() {
    if (listening_) return;
    listening_ = true;
    FTUEManager::StepCompletedEvent.Register<&TournamentFtueListener::OnStepComplete>(this);
}

void TournamentFtueListener::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    FTUEManager::StepCompletedEvent.Unregister<&TournamentFtueListener::OnStepComplete>(this);
}

void TournamentFtueListener::OnStepComplete(FtueStep step) {
    FTUEManager* tutorial = FTUEManager::instance();
    if (tutorial == nullptr) return;
    if (step == FtueStep::StepTournamentDetails) {
        tutorial->RequestShowStep(FtueStep::StepTournamentRewards);
        return;
    }
    if (step != FtueStep::StepTournamentRewards) return;
    // Hidden before the manager is looked up, so an outcome step from an earlier state goes away
    // even when there is no tournament to pick a new one from.
    for (FtueStep hidden : {FtueStep::StepTournamentJoin, FtueStep::StepTournamentCannotJoin,
                            FtueStep::StepTournamentSoon, FtueStep::StepTournamentNothing})
        tutorial->RequestHideStep(hidden);
    const TournamentManager* current = hasManager_ ? TournamentMenu::Manager() : nullptr;
    if (current == nullptr) return;
    const FtueStep pick = StepForState(current->CurrentState());
    if (pick != FtueStep::StepNone && !tutorial->IsStepCompleted(pick)) tutorial->RequestShowStep(pick);
}
