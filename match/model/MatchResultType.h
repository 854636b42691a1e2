#pragma once

// How a free-kick match ended, from the local player's side.
enum class MatchResultType {
    LocalPlayer = 0,  // the local player won
    Draw = 1,
    Opponent = 2,
    Forfeit = 3,
};
