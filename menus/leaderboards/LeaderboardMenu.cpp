/*
 * Opens the two leaderboard tabs together and shows one at a time. Init closes the panels
 * underneath, initialises both tabs and then selects the divisions; the tab headers later go
 * through the same SwitchTo. Closing clears the rows of both tabs before the base class closes the
 * panel.
 */
#include "menus/leaderboards/LeaderboardMenu.h"

#include "menus/home/MainMenuUIContainer.h"
#include "menus/leaderboards/BoardSupport.h"

void LeaderboardMenu::Init(UIPanelOptionsPtr options) {
    BaseUIPanel::Init(std::move(options));
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) {
        menu->ClosePanel(UIPanel::MainMenuBagsPanel);
        menu->ClosePanel(UIPanel::BottomBar);
    }
    // Both tabs are initialised whichever is shown; a board that is inactive at that moment keeps
    // its lists and builds when it is next enabled.
    if (DivisionMenuTab* tab = divisionMenuTab.Get()) tab->Init();
    if (GlobalRankMenuTab* tab = globalRankMenuTab.Get()) tab->Init();
    SwitchToDivisions();
}

void LeaderboardMenu::Reset() {
    BaseUIPanel::Reset();
    board_support::ShowBarsUnlessRevealOrShop();
}

void LeaderboardMenu::OnCloseButtonClick() {
    if (DivisionMenuTab* tab = divisionMenuTab.Get()) tab->ClearList();
    if (GlobalRankMenuTab* tab = globalRankMenuTab.Get()) tab->ClearList();
    BaseUIPanel::OnCloseButtonClick();
}

void LeaderboardMenu::SwitchToDivisions() {
    SwitchTo(true);
}

void LeaderboardMenu::SwitchToGlobalRanks() {
    SwitchTo(false);
}

void LeaderboardMenu::SwitchTo(bool divisions) {
    if (DivisionMenuTab* tab = divisionMenuTab.Get()) tab->gameObject()->SetActive(divisions);
    if (GlobalRankMenuTab* tab = globalRankMenuTab.Get()) tab->gameObject()->SetActive(!divisions);
    // Each tab has an active and an inactive header object, and the opposite flags leave one of
    // the two showing.
    board_support::SetActive(divisionTabHeaderActive, divisions);
    board_support::SetActive(divisionTabHeaderInactive, !divisions);
    board_support::SetActive(globalRankTabHeadeActiver, !divisions);
    board_support::SetActive(globalRankTabHeaderInactive, divisions);
}
