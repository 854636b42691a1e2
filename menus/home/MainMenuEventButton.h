#pragma once

#include "engine/core/Behaviour.h"
#include "menus/home/MenuEntryGate.h"

// Opens the events screen over the two bars.
class MainMenuEventButton : public engine::Behaviour {
public:
    void OnClick();

private:
    MenuEntryGate gate_;
};
