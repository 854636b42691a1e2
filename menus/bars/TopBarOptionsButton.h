/*
 * Declares a button that goes through its own gate when clicked.
 */
#pragma once

#include "engine/core/Behaviour.h"
#include "menus/home/MenuEntryGate.h"

// Opens the options screen.
class TopBarOptionsButton : public engine::Behaviour {
public:
    void OnClick();

private:
    MenuEntryGate gate_;
};
