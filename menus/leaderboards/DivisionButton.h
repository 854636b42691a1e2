#pragma once

#include "engine/core/Behaviour.h"
#include "menus/home/MenuEntryGate.h"

// Opens the leaderboard menu on the player's division.
class DivisionButton : public engine::Behaviour {
public:
    void LoadDivisions();

private:
    MenuEntryGate gate_;
};
