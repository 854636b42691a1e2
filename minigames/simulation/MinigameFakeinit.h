#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "online/models/DailyChallengeRecords.h"
#include "online/models/GameModeType.h"

// A developer component of a minigame scene meant to start it with fake data; in this build it only stops
// the menu music once the scene is up. Its fields are the fake challenge it would describe.
class MinigameFakeinit : public engine::Behaviour {
public:
    using GameModeType = Online::Server::Models::GameModeType;
    using MinigameTier = Online::Server::Models::MinigameTier;

    std::string arenaTest = "Colosseum";
    GameModeType gameMode = GameModeType::Minigame_Targets;
    MinigameTier tier = MinigameTier::Tier1;
    int shotCount = 10;
    int targetScore = -1;
    std::string ballId;
    std::string charId;
    std::string playerName = "FakePlayer";
    int Power = 50;
    int Accuracy = 50;
    int Curvature = 50;
    bool mockStart = true;

    void FakeInit() {}

protected:
    void Start() override;

private:
    engine::Routine StopMusicWhenReady();
};
