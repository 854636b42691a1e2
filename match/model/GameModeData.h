#pragma once

#include <memory>
#include <string>

#include "match/model/MatchRandom.h"
#include "match/model/PlayerData.h"
#include "online/models/GameModeType.h"

struct ShotResultData;

// The model of one match or minigame, from the menu that starts it to the end screen that returns to the
// menu: the mode, the participants and their shots. Plain objects with no scene ties; the scene transition
// hands the model to the match scene, the kick controllers register every shot in it and the screens and the
// result report read it. It also carries the match's random source. Main thread only.
class GameModeData {
public:
    using GameModeType = Online::Server::Models::GameModeType;

    // The mode; the random source gets a new seed (MatchRandom::NewSeed).
    explicit GameModeData(GameModeType gameMode);
    virtual ~GameModeData() = default;
    // A model is one match: its participants and random streams are its own.
    GameModeData(const GameModeData&) = delete;
    GameModeData& operator=(const GameModeData&) = delete;

    GameModeType GameMode() const { return gameMode; }
    const std::shared_ptr<PlayerData>& LocalPlayer() const { return localPlayer; }
    // Every random draw of the match takes its purpose's stream from here.
    MatchRandom& Random() { return random_; }

    // For logs: the mode's name.
    virtual std::string ToString() const;
    virtual bool IsLocalPlayerTurn() const { return true; }
    // The intro player in the intro match, else the local player from the profile and the loadout.
    virtual void LoadLocalPlayer();
    virtual void RegisterResult(const ShotResultData& shot) = 0;
    virtual bool IsGameFinished() const = 0;

    // The mode's name as it travels ("FreeKicks", "IntroMatch", ...); its number for an unnamed value.
    static std::string GameModeName(GameModeType gameMode);

protected:
    GameModeType gameMode;
    std::shared_ptr<PlayerData> localPlayer;

private:
    MatchRandom random_;
};
