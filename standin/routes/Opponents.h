#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/models/BagRecords.h"
#include "online/models/MatchRecords.h"
#include "standin/routes/RouteSupport.h"

namespace standin::routes {

// The other players the stand-in makes up: bot opponents for matches, and the rivals that fill leaderboards
// and tournament groups.
// - A bot plays one of the configuration's active characters, with that character's stats at a level that
//   grows with the league (level 1 for the intro match), a name from a fixed list, a rating near the
//   player's and a few aim cells drawn from the state's random source.
// - Rivals are drawn from a source seeded by the board's own id, so the same board shows the same rivals
//   on every read and no request draws from the game's random source for them.
class Opponents {
public:
    struct Rival {
        std::string id;
        std::string name;
        std::int32_t characterIndex = 0;  // into DivisionLeaderboardEntry::characterIds
        std::int64_t score = 0;
    };

    static Online::Server::Models::BotModel Bot(Turn& turn, std::int32_t level);
    // The stats of a character at a level (held to its curves' range); zeros for a character the
    // configuration does not have.
    static Online::Server::Models::BotModelStats StatsAt(
        const Online::Server::Models::PublicGameConfig& config, const std::string& characterId,
        std::int32_t level);
    // The keepers of stronger bots save more: the keeper averages a bot's playstyle carries at its level.
    static void SetKeeperAverages(Online::Server::Models::CharacterPlaystyleProfile& playstyle,
                                  std::int32_t level);
    // A find-match answer against a bot: match id, the bot, its playstyle (the recorded shots of the
    // playstyle fixture) and the player's game profile.
    static Online::Server::Models::FindMatchResponse BotMatch(Turn& turn,
                                                              Online::Server::Models::GameModeType mode,
                                                              const std::string& leagueId,
                                                              std::int32_t level);
    // `count` rivals of the board `key`, scores from `minScore` to `maxScore`, highest first.
    static std::vector<Rival> Rivals(std::string_view key, std::int32_t count, std::int64_t minScore,
                                     std::int64_t maxScore);
};

}  // namespace standin::routes
