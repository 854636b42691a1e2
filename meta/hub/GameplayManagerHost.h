#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "frame/spine/PersistentSingleton.h"
#include "meta/hub/GameplayManager.h"
#include "online/models/MatchRecords.h"

class GameModeData;
class FreeKicksGameModeData;
class MatchMetaLinks;
class MinigameMetaLinks;

// The manager hub's scene object: once the session owner holds the player's profile it builds the
// GameplayManager (IsReady), and once the game configuration is there its managers (IsInitialized follows).
// Every screen reaches a manager through the accessors, which stay null until then. The host also runs the
// match-making of every game mode, reports match results, adds the meta game's local notifications and, while
// it lives, answers the match's questions about the hub, the loadout and the tutorial. Main thread only.
class GameplayManagerHost : public PersistentSingleton<GameplayManagerHost> {
public:
    using MatchData = Online::Server::Models::MatchData;
    using LeagueMatchFinishedRequest = Online::Server::Models::LeagueMatchFinishedRequest;

    enum class FindMatchStatus : std::int32_t { NotStarted = 0, Started = 1, Completed = 2, Failed = 3 };

    // The GameplayManager exists.
    bool IsReady() const { return gameplayManager != nullptr; }
    // The GameplayManager exists and its first initialisation steps are done.
    bool IsInitialized() const { return gameplayManager && gameplayManager->IsInitialized(); }

    // Null until the hub exists.
    ::LeaderboardManager* LeaderboardManager() const { return Hub(&::GameplayManager::LeaderboardManager); }
    ::BagsManager* BagsManager() const { return Hub(&::GameplayManager::BagsManager); }
    ::LoadoutManager* LoadoutManager() const { return Hub(&::GameplayManager::LoadoutManager); }
    ::ShopManager* ShopManager() const { return Hub(&::GameplayManager::ShopManager); }
    ::TournamentManager* TournamentManager() const { return Hub(&::GameplayManager::TournamentManager); }
    ::MissionManager* MissionManager() const { return Hub(&::GameplayManager::MissionManager); }
    ::DivisionManager* DivisionManager() const { return Hub(&::GameplayManager::DivisionManager); }
    ::GlobalRankManager* GlobalRankManager() const { return Hub(&::GameplayManager::GlobalRankManager); }
    const std::shared_ptr<::GameplayManager>& GameplayManager() const { return gameplayManager; }

    // ---- Match-making ----
    // Starts loading the match's arena, finds its opponent as its game mode asks and calls `callback` (may be
    // empty) at the end. A start while a find runs joins it (one server match, one fee): its callback runs
    // when that one ends. Returns the routine's handle.
    engine::RoutineHandle StartGameModeAndLoadEnviromentScene(std::shared_ptr<GameModeData> gameModeData,
                                                              std::function<void()> callback,
                                                              float smoothInDelaySeconds);
    FindMatchStatus findMatchEndpointResultStatus() const { return findMatchEndpointResultStatus_; }
    // The pre-match loading screen sets it back to NotStarted.
    void SetFindMatchEndpointResultStatus(FindMatchStatus status) { findMatchEndpointResultStatus_ = status; }
    bool ShouldPlayIntroMatch() const;

    // ---- Results (fire and forget: none waits for the server) ----
    // The report of a finished match; the request owns everything in it.
    static std::shared_ptr<MatchData> GetMatchDataFromGameplayMatch(const FreeKicksGameModeData& match);
    static std::shared_ptr<LeagueMatchFinishedRequest> ConvertMatchModelToLeagueRequestObject(
        const FreeKicksGameModeData& match);
    void OnLeagueGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match);
    void ForfaitLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match);
    void OnTournamentGameFinishedAsync(std::shared_ptr<FreeKicksGameModeData> match);
    void ForfeitTournamentMatch();

    // Adds the free-bag, bag-timer and tournament-reminder notifications once the privacy checks are done.
    void OnLocalNotificationsWillScheduleCB();

protected:
    void OnAwake() override;
    void ResetInstance() override;
    void OnSingletonDestroy() override;

private:
    template <class M>
    M* Hub(M* (::GameplayManager::*accessor)() const) const {
        return gameplayManager ? (gameplayManager.get()->*accessor)() : nullptr;
    }

    engine::Routine Init();
    engine::Routine FindMatchWithCallback(std::shared_ptr<GameModeData> gameModeData,
                                          float smoothInDelaySeconds);
    engine::Task<std::shared_ptr<GameModeData>> StartFindTask(
        const std::shared_ptr<GameModeData>& gameModeData, bool& hasTask);
    void RunFindCallbacks();
    static void ShowCouldNotSendScore();

    std::shared_ptr<::GameplayManager> gameplayManager;
    FindMatchStatus findMatchEndpointResultStatus_ = FindMatchStatus::NotStarted;
    bool findRunning_ = false;
    engine::RoutineHandle findRoutine_;
    std::vector<std::function<void()>> findCallbacks_;
    std::shared_ptr<MatchMetaLinks> matchLinks_;
    std::shared_ptr<MinigameMetaLinks> minigameLinks_;
};
