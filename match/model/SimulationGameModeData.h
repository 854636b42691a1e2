#pragma once

#include <string>

#include "match/model/GameModeData.h"

// The model of the developer's shot-simulation scene: a local player of the given character, shots that
// count for nothing, no end.
class SimulationGameModeData : public GameModeData {
public:
    // Mode FreeKicks; skill rating 100, no stats.
    explicit SimulationGameModeData(std::string characterId);

    void RegisterResult(const ShotResultData& shot) override { (void)shot; }
    bool IsGameFinished() const override { return false; }
};
