#pragma once

#include <cstdint>
#include <string>

// Stand-in until the free-kick match lands; it replaces this file with its full player model.
// One side of a match: who plays and how their shots went.
class PlayerData {
public:
    std::string playerId;
    std::string playerName;
    std::int32_t goals = 0;
    std::int32_t shotsTaken = 0;
};
