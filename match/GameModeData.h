#pragma once

#include "match/PlayerData.h"
#include "online/models/GameModeType.h"

// Stand-in until the free-kick match lands; it replaces this file with its full match model.
// The model of one match or minigame, handed from the menus to the match scene and back.
class GameModeData {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    explicit GameModeData(GameModeType mode) : gameMode(mode) {}
    virtual ~GameModeData() = default;
    GameModeData(const GameModeData&) = default;
    GameModeData& operator=(const GameModeData&) = default;

    GameModeType gameMode;
    PlayerData localPlayer;

    // The endless kick simulation never ends; the match and minigame models say when theirs do.
    virtual bool IsGameFinished() const { return false; }
};
