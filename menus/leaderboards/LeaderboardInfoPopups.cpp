/*
 * Lets the rules and rewards popups replace one another, and makes the back key run the close
 * button's handler after the base class's own handling. Without a menu container a swap does
 * nothing, so the current popup is not closed.
 */
#include "menus/leaderboards/LeaderboardInfoPopups.h"

#include "menus/home/MainMenuUIContainer.h"

namespace {

void Swap(UIPanel from, UIPanel to) {
    MainMenuUIContainer* menu = MainMenuUIContainer::Menu();
    if (menu == nullptr) return;
    menu->ClosePanel(from);
    menu->ShowPanel(to);
}

}  // namespace

void LeaderboardRulesPopupUIPanel::EscapeButtonAction() {
    BaseUIPanel::EscapeButtonAction();
    OnCloseButtonClick();
}

void LeaderboardRulesPopupUIPanel::OpenRewardsPopup() {
    Swap(UIPanel::LeaderboardRulesPopup, UIPanel::LeaderboardRewardsPopup);
}

void LeaderboardRewardsPopupUiPanel::EscapeButtonAction() {
    BaseUIPanel::EscapeButtonAction();
    OnCloseButtonClick();
}

void LeaderboardRewardsPopupUiPanel::OpenRulesPopup() {
    Swap(UIPanel::LeaderboardRewardsPopup, UIPanel::LeaderboardRulesPopup);
}
