#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "match/MatchMetaLinks.h"

// The match's view of the meta game while the manager hub lives: the hub's existence, the loadout manager's
// loadout and totals, the tutorial manager's intro question and the hub's result reports.
class HubMatchLinks final : public MatchMetaLinks {
public:
    bool HubExists() const override;
    std::shared_ptr<const LoadoutModel> CurrentLoadout() const override;
    std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const override;
    bool ShouldPlayIntroMatch() const override;
    void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) override;
    void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfeitTournamentMatch() override;
};
