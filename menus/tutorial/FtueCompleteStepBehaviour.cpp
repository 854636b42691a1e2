/*
 * Completes the tapped hint's step through FTUEManager, along with the steps that belong to it.
 * For the character-attributes step it also starts a routine that closes the character screen and
 * then announces the closed panel.
 */
#include "menus/tutorial/FtueCompleteStepBehaviour.h"

#include "frame/spine/GlobalCallbacks.h"
#include "frame/ui/BaseUIContainer.h"
#include "meta/progress/FTUEManager.h"

namespace {

using FtueStep = Online::Server::Models::FtueStep;

// Runs on the bottom bar, which outlives the hint that started it.
engine::Routine CloseCharacterScreenThenNotify() {
    if (BaseUIContainer* container = BaseUIContainer::instance())
        if (BaseUIPanel* character = container->GetPanel(UIPanel::CharacterMenu_Character))
            character->OnCloseButtonClick();
    // The wait puts the notice after the rest of this frame's work, so listeners run once the
    // close click has been handled.
    co_await engine::EndOfFrame{};
    GlobalCallbacks::OnCloseMainMenuPanel.NotifyAction();
}

}  // namespace

void FtueCompleteStepBehaviour::Complete() {
    FTUEManager* ftue = FTUEManager::instance();
    if (!ftue) return;
    ftue->RequestHideAndCompleteStep(step);
    if (step == FtueStep::StepTournamentJoin || step == FtueStep::StepTournamentCannotJoin ||
        step == FtueStep::StepTournamentSoon || step == FtueStep::StepTournamentNothing) {
        // The tapped step is in this list too, so it is requested a second time after the hide
        // above.
        for (FtueStep s : {FtueStep::StepTournamentJoin, FtueStep::StepTournamentCannotJoin,
                           FtueStep::StepTournamentSoon, FtueStep::StepTournamentNothing})
            ftue->RequestCompleteStep(s);
    }
    if (step != FtueStep::StepCharAttributes) return;
    ftue->RequestCompleteStep(FtueStep::StepCharMenu);
    ftue->RequestCompleteStep(FtueStep::StepCharSelect);
    BaseUIContainer* container = BaseUIContainer::instance();
    BaseUIPanel* bottomBar = container ? container->GetPanel(UIPanel::BottomBar) : nullptr;
    // Without a container or a bottom bar the steps are still completed, but the screen is not
    // closed and no notice is sent.
    if (bottomBar) bottomBar->StartRoutine(CloseCharacterScreenThenNotify());
}
