#pragma once

#include "online/models/GameModeType.h"

// What the match initialiser asks of the scene's defensive wall before the first turn: whether this match
// has wall rounds (always asked with true), for the match's mode.
class IWallController {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    virtual ~IWallController() = default;
    virtual void AllowWallDuringMatch(bool allow, GameModeType gameMode) = 0;
};
