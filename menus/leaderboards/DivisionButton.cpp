#include "menus/leaderboards/DivisionButton.h"

#include "meta/competition/DivisionManager.h"
#include "meta/hub/GameplayManagerHost.h"

void DivisionButton::LoadDivisions() {
    BaseUIContainer* container = gate_.Container(UIPanel::LeaderboardMenu, "DivisionButton");
    if (container == nullptr) return;
    // The menu draws what the manager has and redraws when this reload lands.
    if (const GameplayManagerHost* host = GameplayManagerHost::instance())
        if (DivisionManager* divisions = host->DivisionManager()) {
            auto refreshing = divisions->ForceRefreshDivision();
            (void)refreshing;
        }
    container->ShowPanel(UIPanel::LeaderboardMenu);
}
