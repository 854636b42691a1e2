/*
 * Sets up a match model with its mode and a newly seeded random source, chooses which builder
 * supplies the local player, and turns the mode into text.
 */
#include "match/model/GameModeData.h"

#include <cstdint>

#include "match/model/GameModeDataHelper.h"

GameModeData::GameModeData(GameModeType gameMode) : gameMode(gameMode), random_(MatchRandom::NewSeed()) {}

std::string GameModeData::ToString() const {
    return GameModeName(gameMode);
}

void GameModeData::LoadLocalPlayer() {
    localPlayer = gameMode == GameModeType::IntroMatch ? GameModeDataHelper::GetIntroPlayer()
                                                       : GameModeDataHelper::GetLocalPlayer();
}

std::string GameModeData::GameModeName(GameModeType gameMode) {
    for (const auto& [value, name] : json::EnumNames<GameModeType>::names)
        if (value == gameMode) return std::string(name);
    // A value absent from the name table still gives text, its decimal number.
    return std::to_string(static_cast<std::int32_t>(gameMode));
}
