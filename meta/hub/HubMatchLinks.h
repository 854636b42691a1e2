#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "match/MatchMetaLinks.h"

// The match's view of the meta game while the manager hub lives: the hub's existence, the loadout manager's
// loadout, its totals and change event, the tutorial manager's intro question and steps, and the hub's result
// reports.
class HubMatchLinks final : public MatchMetaLinks {
public:
    bool HubExists() const override;
    std::shared_ptr<const LoadoutModel> CurrentLoadout() const override;
    std::map<CharacterStatEnum, std::int32_t> GetTotalStats() const override;
    engine::Subscription SubscribeLoadoutChanged(std::function<void()> callback) override;
    bool ShouldPlayIntroMatch() const override;
    bool TutorialManagerExists() const override;
    bool IsStepCompleted(FtueStep step) const override;
    engine::Subscription SubscribeStepCompleted(std::function<void(FtueStep)> callback) override;
    void GameplayFtueStepEvent(std::int32_t step) override;
    std::optional<std::int32_t> TournamentFinalScore(const FreeKicksGameModeData& match) const override;
    void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match) override;
    void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match) override;
    void ForfeitTournamentMatch() override;
    void SetRateUsLastGameWin(bool isLastGameWin) override;
    // The match's screens.
    LeaguePost LeaguePostOf(const std::optional<std::string>& matchId) const override;
    void FtueMatchFinished() override;
    FindMatchStatus GetFindMatchStatus() const override;
    void SetFindMatchStatus(FindMatchStatus status) override;
    std::shared_ptr<const EndpointError> LastTournamentError() const override;
};
