#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "match/GameModeData.h"
#include "match/PlayerData.h"

// Stand-in until the free-kick match lands; it replaces this file with its full match model.
// A free-kick duel: five rounds of one shot each per side, then sudden death while the scores are level.
class FreeKicksGameModeData : public GameModeData {
public:
    enum class IntroType { None = 0, OnlyShoot = 1 };

    static constexpr std::int32_t RegularRounds = 5;

    // An empty match of that mode; the local player comes from the cached profile at once (empty while
    // nobody is logged in).
    FreeKicksGameModeData(GameModeType mode, std::optional<std::string> leagueId);

    std::int32_t rounds = RegularRounds;
    std::int32_t roundIndex = 0;
    std::optional<std::string> LeagueId;
    IntroType introType = IntroType::None;
    PlayerData opponentPlayer;
    bool forfeited = false;

    // Forfeited; or, in the regular rounds, the trailing side cannot draw level with the shots it has left;
    // or a completed sudden-death round leaves the scores different.
    bool IsGameFinished() const override;
};
