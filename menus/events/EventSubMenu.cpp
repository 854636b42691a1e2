/*
 * Pairs a sub-menu's in and out animations with the bottom bar's closing and showing, skipping the
 * bar when there is no main menu.
 */
#include "menus/events/EventSubMenu.h"

#include "menus/home/MainMenuUIContainer.h"

void EventSubMenu::OpenSubMenu() {
    isOpen = true;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ClosePanel(UIPanel::BottomBar);
    DoInAnimation(nullptr, nullptr);
}

void EventSubMenu::CloseSubMenu() {
    isOpen = false;
    if (MainMenuUIContainer* menu = MainMenuUIContainer::Menu()) menu->ShowPanel(UIPanel::BottomBar);
    DoOutAnimation(nullptr);
}
