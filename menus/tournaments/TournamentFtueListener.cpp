/*
 * Decides which tutorial step follows when a tournament step is completed. While enabled, the
 * listener hears completed steps through FTUEManager::StepCompletedEvent and reacts to two of
 * them. After the rewards step it reads the manager's current state, and StepForState turns that
 * into a step. ShowStepForState is static and takes all it needs as arguments, so it also works
 * without a listener.
 */
#include "menus/tournaments/TournamentFtueListener.h"

#include "menus/tournaments/TournamentMenu.h"

using State = TournamentManager::EventState;

// StateInRound, for example, has no step of its own and falls to StepNone.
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
    // The flag keeps this to one registration, so a completed step is not handled twice.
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
    const TournamentManager* current = hasManager_ ? TournamentMenu::Manager() : nullptr;
    // Without a manager the state steps are only hidden.
    ShowStepForState(*tutorial, current ? current->CurrentState() : State::Undefined);
}

void TournamentFtueListener::ShowStepForState(FTUEManager& tutorial, State state) {
    // All four go first, so that no step of an earlier state stays up: when StateCanJoin has
    // become StatePendingJoin, the join step is hidden before the soon step is requested.
    for (FtueStep hidden : {FtueStep::StepTournamentJoin, FtueStep::StepTournamentCannotJoin,
                            FtueStep::StepTournamentSoon, FtueStep::StepTournamentNothing})
        tutorial.RequestHideStep(hidden);
    const FtueStep pick = StepForState(state);
    if (pick != FtueStep::StepNone && !tutorial.IsStepCompleted(pick)) tutorial.RequestShowStep(pick);
}
