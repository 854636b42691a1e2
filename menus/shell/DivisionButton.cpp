/*
 * Opens the leaderboard menu if the gate returns a container, and otherwise does nothing.
 */
#include "menus/shell/DivisionButton.h"

void DivisionButton::LoadDivisions() {
    BaseUIContainer* container = gate_.Container(UIPanel::LeaderboardMenu, "DivisionButton");
    if (container == nullptr) return;
    container->ShowPanel(UIPanel::LeaderboardMenu);
}
