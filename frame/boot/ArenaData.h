#pragma once

#include <string>
#include <utility>

#include "engine/ui/Sprite.h"

// One arena a match can be played in: the stadium environment scene (downloadable content) and the keeper
// who guards its goal.
class ArenaData {
public:
    std::string arenaId;
    std::string displayName;  // matched against the environment id of the configuration's arena models
    std::string arenaAsset;   // content address of the arena's environment scene
    std::string goalkeeperID;
    engine::Sprite banner;

    ArenaData() = default;
    // The arena as a league plays it with another keeper: only the name and the scene are taken over.
    ArenaData(const ArenaData& source, std::string goalkeeperId)
        : displayName(source.displayName),
          arenaAsset(source.arenaAsset),
          goalkeeperID(std::move(goalkeeperId)) {}
};
