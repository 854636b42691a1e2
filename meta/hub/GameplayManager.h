#pragma once

#include <memory>

#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "online/AsyncResponse.h"
#include "online/AsyncResponseHandler.h"
#include "online/models/MatchRecords.h"

class AzureSdk;
class GameModeData;
class FreeKicksGameModeData;
class MinigameGameModeData;
class LeaderboardManager;
class BagsManager;
class LoadoutManager;
class ShopManager;
class TournamentManager;
class MissionManager;
class DivisionManager;
class GlobalRankManager;

// The eight backend-facing managers of the meta game, built in a fixed order once the player's profile and
// the game configuration are known, and the match-making and tournament result calls that use them. The hub
// host owns it; its managers live as long as it does, and tasks that outlive it keep what they use alive.
// Main thread only.
class GameplayManager : public std::enable_shared_from_this<GameplayManager> {
public:
    using MatchData = Online::Server::Models::MatchData;

    // The initial shop refresh always runs.
    static constexpr bool loadShopAtInit = true;

    GameplayManager(std::shared_ptr<AzureSdk> azureSdk, AsyncResponseHandler errorHandler);
    ~GameplayManager();
    GameplayManager(const GameplayManager&) = delete;
    GameplayManager& operator=(const GameplayManager&) = delete;

    // Builds the managers (leaderboard, bags, loadout, shop, tournament, mission, division, global rank) and
    // starts Initialize without waiting for it.
    void InitializeManagers();
    // Leaderboard, then division; IsInitialized turns true; then tournament, global rank and the shop. One
    // run at a time; a later call after success returns at once. A step that throws ends the run (logged).
    engine::Task<> Initialize();
    bool IsInitialized() const { return isInitialized_; }

    // Runs every manager's destruction hook, once: update loops end, listeners go. Later initialisation
    // steps are skipped. The hub calls it before it lets the managers go.
    void Dispose();
    bool IsDisposed() const { return disposed_; }

    // Null before InitializeManagers.
    ::LeaderboardManager* LeaderboardManager() const { return leaderboardManager.get(); }
    ::BagsManager* BagsManager() const { return bagsManager.get(); }
    ::LoadoutManager* LoadoutManager() const { return loadoutManager.get(); }
    ::ShopManager* ShopManager() const { return shopManager.get(); }
    ::TournamentManager* TournamentManager() const { return tournamentManager.get(); }
    ::MissionManager* MissionManager() const { return missionManager.get(); }
    ::DivisionManager* DivisionManager() const { return divisionManager.get(); }
    ::GlobalRankManager* GlobalRankManager() const { return globalRankManager.get(); }

    const std::shared_ptr<::LeaderboardManager>& LeaderboardManagerShared() const {
        return leaderboardManager;
    }

    // ---- Match-making: each yields the completed match model, or null ----
    engine::Task<std::shared_ptr<GameModeData>> FindLeagueMatch(std::shared_ptr<FreeKicksGameModeData> match);
    engine::Task<std::shared_ptr<GameModeData>> FindIntroMatch(std::shared_ptr<FreeKicksGameModeData> match);
    engine::Task<std::shared_ptr<GameModeData>> FindTournamentMatch(
        std::shared_ptr<FreeKicksGameModeData> match);
    // No server call: a minigame has no opponent, so the result is null.
    engine::Task<std::shared_ptr<GameModeData>> FindMinigameMatch(
        std::shared_ptr<MinigameGameModeData> match);

    // ---- Tournament results ----
    // Sends the match's processed values with the report; the tournament manager's verdict.
    bool FinishTournamentMatch(const FreeKicksGameModeData& currentMatch,
                               std::shared_ptr<MatchData> metaData);
    bool ForfeitTournamentMatch(std::shared_ptr<MatchData> metaData);

private:
    engine::Task<> InitializeRun();
    // Waits for the find-match reply; with a payload the match gets its opponent and is the result.
    engine::Task<std::shared_ptr<GameModeData>> CompleteMatch(
        std::shared_ptr<FreeKicksGameModeData> match,
        engine::Task<AsyncResponse<Online::Server::Models::FindMatchResponse>> finding);
    // A step that faulted, or a hub disposed meanwhile, ends the run.
    void CheckStep(const engine::Task<>& step, const char* name) const;

    std::shared_ptr<AzureSdk> azureSdk;
    std::shared_ptr<::LeaderboardManager> leaderboardManager;
    AsyncResponseHandler errorHandler;
    std::shared_ptr<::BagsManager> bagsManager;
    std::shared_ptr<::LoadoutManager> loadoutManager;
    std::shared_ptr<::ShopManager> shopManager;
    std::shared_ptr<::TournamentManager> tournamentManager;
    std::shared_ptr<::MissionManager> missionManager;
    std::shared_ptr<::DivisionManager> divisionManager;
    std::shared_ptr<::GlobalRankManager> globalRankManager;
    engine::AsyncSemaphore initSemaphore{1, 1};
    bool isInitialized_ = false;
    bool disposed_ = false;
};
