#pragma once

#include <memory>

#include "match/model/PlayerData.h"

namespace Online::Server::Models {
struct FindMatchResponse;
struct PublicGameConfig;
}  // namespace Online::Server::Models

// Builders of the participants: the local player from the cached profile and the loadout, the intro
// match's player, and the opponent of a find-match reply. Each fails with an exception (a broken invariant)
// when what it needs is missing.
class GameModeDataHelper {
public:
    using FindMatchResponse = Online::Server::Models::FindMatchResponse;
    using PublicGameConfig = Online::Server::Models::PublicGameConfig;

    static constexpr const char* StarterBallId = "Item_Gear_Ball_Starter";
    static constexpr const char* IntroCharacterId = "Male_Human";

    // The player of every mode but the intro: account, name and skill rating from the cached profile, the
    // character and ball of the current loadout (which the player must own), the loadout's total stats.
    static std::shared_ptr<PlayerData> GetLocalPlayer();
    // The intro match's player: account, name and skill rating from the cached profile, "Male_Human", no
    // ball and no stats (the player attacker gives it the intro stats).
    static std::shared_ptr<PlayerData> GetIntroPlayer();

    // The opponent of a find-match reply: a bot (its stats, the starter ball) or a human (character plus
    // gear stats, the first ball of the gear list).
    static std::shared_ptr<PlayerData> GetPlayerModelFromAzureSdkResponse(
        const FindMatchResponse* response, const PublicGameConfig* configuration);
    // The three stats of a human opponent: the character's at its level plus every gear item's.
    static PlayerData::StatsMap GetPlayerStatsFromMathResponse(const FindMatchResponse& response,
                                                               const PublicGameConfig* configuration);
};
