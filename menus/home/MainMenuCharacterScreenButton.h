#pragma once

#include "engine/core/Behaviour.h"
#include "menus/home/MenuEntryGate.h"

// Opens the character menu and takes the tutorial's pointer at this button away.
class MainMenuCharacterScreenButton : public engine::Behaviour {
public:
    void OnClick();

private:
    MenuEntryGate gate_;
};
