/*
 * Maps panel ids to the scene's panel slots and forwards the on-screen side-step buttons to the
 * goalkeeper. Showing either end screen also closes the HUD through the base class's ClosePanel.
 */
#include "match/ui/GameplayUIContainer.h"

#include "match/keeper/GoalKeeperController.h"
#include "match/ui/InGameUIPanel.h"

BaseUIPanel* GameplayUIContainer::GetPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::InGame:
            // Returning this slot as a BaseUIPanel needs the full InGameUIPanel type, which the
            // header only forward-declares, so its include must stay.
            return topBar.Get();
        case UIPanel::EndGame:
            return endGamePanel.Get();
        case UIPanel::PauseMenu:
            return pauseGamePanel.Get();
        case UIPanel::TournamentEndGame:
            return tournamentEndGamePanel.Get();
        case UIPanel::EventInfoPopup:
            return eventInfoPopup.Get();
        case UIPanel::EventChangeMatchPopup:
            return eventChangeMatchPopup.Get();
        case UIPanel::NotEnoughCurrencyPopup:
            return notEnoughCurrencyPopup.Get();
        case UIPanel::AdNotAvailablePopup:
            return adNotAvailablePopup.Get();
        case UIPanel::NotEnoughCurrencyBuyPopup:
            return notEnoughCurrencyBuyPopup.Get();
        case UIPanel::NotEnoughGemsBuyPopup:
            return notEnoughGemsBuyPopup.Get();
        default:
            // Ids without a slot here give null, as an empty slot does, so callers must check the
            // result.
            return nullptr;
    }
}

void GameplayUIContainer::AfterShowPanel(UIPanel panel) {
    if (panel == UIPanel::EndGame || panel == UIPanel::TournamentEndGame) ClosePanel(UIPanel::InGame);
}

void GameplayUIContainer::OnShowEndGamePanel() {
    ClosePanel(UIPanel::InGame);
}

void GameplayUIContainer::SideStepLeft() {
    // Without a goalkeeper instance the press is ignored.
    if (GoalKeeperController* keeper = GoalKeeperController::instance()) keeper->SideStepLeft();
}

void GameplayUIContainer::SideStepRight() {
    if (GoalKeeperController* keeper = GoalKeeperController::instance()) keeper->SideStepRight();
}
