/*
 * Makes the model's local player on the spot; its stats stay empty, so GetStatValue throws until
 * one is set.
 */
#include "match/model/SimulationGameModeData.h"

#include <memory>
#include <utility>

SimulationGameModeData::SimulationGameModeData(std::string characterId)
    : GameModeData(GameModeType::FreeKicks) {
    localPlayer = std::make_shared<PlayerData>();
    localPlayer->characterId = std::move(characterId);
    localPlayer->ballId = std::string();
    localPlayer->skillRating = 100;
    localPlayer->isLocalPlayer = true;
}
