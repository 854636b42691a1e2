#include "match/ui/GameplayUIContainer.h"

#include "match/ui/InGameUIPanel.h"

BaseUIPanel* GameplayUIContainer::GetPanel(UIPanel panel) {
    switch (panel) {
        case UIPanel::InGame:
            return topBar.Get();
        case UIPanel::EndGame:
            return endGamePanel.Get();
        case UIPanel::PauseMenu:
            return pauseGamePanel.Get();
        case UIPanel::TournamentEndGame:
            return tournamentEndGamePanel.Get();
        default:
            return nullptr;
    }
}
