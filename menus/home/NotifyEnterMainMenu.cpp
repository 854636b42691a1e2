/*
 * Raises the enter-menu callback from a routine, one frame after OnEnable rather than inside it.
 */
#include "menus/home/NotifyEnterMainMenu.h"

#include "frame/spine/GlobalCallbacks.h"

void NotifyEnterMainMenu::OnEnable() {
    StartRoutine(NotifyNextFrame());
}

engine::Routine NotifyEnterMainMenu::NotifyNextFrame() {
    co_await engine::NextFrame{};
    GlobalCallbacks::OnEnterMainMenu.NotifyAction();
}
