/*
 * Resolves panel ids to the scene's panels, closes the HUD when an end screen takes over and
 * passes the side-step buttons on to the goalkeeper. GetPanel is the only place that ties an id to
 * a panel, so a new panel needs a case there.
 */
#include "minigames/ui/MinigameTargetsUIContainer.h"

#include "match/keeper/GoalKeeperController.h"
#include "minigames/ui/MinigameUIPanel.h"

BaseUIPanel* MinigameTargetsUIContainer::GetPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::InGame:
            return masterUiPanel.Get();
        case UIPanel::EndGame:
            return endGame.Get();
        case UIPanel::PauseMenu:
            return pauseGame.Get();
        default:
            // Ids without a panel here, TournamentEndGame among them, give null.
            return nullptr;
    }
}

void MinigameTargetsUIContainer::AfterShowPanel(UIPanel panel) {
    // Both kinds of end screen close the HUD, although GetPanel has a panel only for EndGame.
    if (panel == UIPanel::EndGame || panel == UIPanel::TournamentEndGame) ClosePanel(UIPanel::InGame);
}

void MinigameTargetsUIContainer::OnShowEndGamePanel() {
    ClosePanel(UIPanel::InGame);
}

void MinigameTargetsUIContainer::SideStepLeft() {
    // Without a goalkeeper in the scene the press does nothing.
    if (GoalKeeperController* keeper = GoalKeeperController::instance()) keeper->SideStepLeft();
}

void MinigameTargetsUIContainer::SideStepRight() {
    if (GoalKeeperController* keeper = GoalKeeperController::instance()) keeper->SideStepRight();
}
